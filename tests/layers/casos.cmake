# Sets up the planted project once per case and checks what the layer check
# says: each fault stops the set-up with its message, the clean case passes.
# cmake -DQRV_LAYERS_FILE=... -DPLANTED=... -DWORK=... -P casos.cmake
set(casos
  "limpo|Layers checked: 13 libraries link one way"
  "ciclo_engines|link in a circle: qrv_app_engine -> qrv_members_engine -> qrv_app_engine"
  "ciclo_nucleo|link in a circle: qrv_dm -> qrv_caixa -> qrv_dm"
  "ciclo_privado|link in a circle: qrv_members_queries -> qrv_members_engine -> qrv_members_queries"
  "ciclo_testes|link in a circle: qrv_dm -> qrv_testdm -> qrv_dm"
  "engine_widgets|qrv_members_engine links Qt6::Widgets: the engine layer stays widget-free"
  "engine_widgets_por_outra|qrv_app_engine links Qt6::Widgets: the engine layer stays widget-free"
  "queries_widgets|qrv_members_queries links Qt6::Widgets: the engine layer stays widget-free"
  "nucleo_widgets|qrv_dm links Qt6::Widgets: the core layer stays widget-free"
  "sobe|qrv_members_engine \\(engine\\) links qrv_abas \\(pages\\)"
  "paginas|qrv_members_pages links qrv_cashbook_pages: pages share state"
  "sem_camada|qrv_solta has no layer"
  "inclui|nucleo_que_sobe/sobe.h: #include \"members/pages/pagina_socios.h\""
)
set(falhas 0)
foreach(c IN LISTS casos)
  string(FIND "${c}" "|" bar)
  string(SUBSTRING "${c}" 0 ${bar} caso)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${c}" ${bar} -1 esperado)
  file(REMOVE_RECURSE ${WORK}/${caso})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${PLANTED} -B ${WORK}/${caso} -DCASE=${caso}
                          -DQRV_LAYERS_FILE=${QRV_LAYERS_FILE}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\r\n]+" " " texto "${out} ${err}")
  if(caso STREQUAL "limpo")
    set(certo 0)
  else()
    set(certo 1)
  endif()
  if(rc EQUAL 0)
    set(parou 0)
  else()
    set(parou 1)
  endif()
  if(NOT parou EQUAL certo OR NOT texto MATCHES "${esperado}")
    message(SEND_ERROR "case ${caso}: exit ${rc}, expected \"${esperado}\"; the set-up said:\n${out}${err}")
    math(EXPR falhas "${falhas} + 1")
  else()
    message(STATUS "case ${caso}: ok")
  endif()
endforeach()
if(falhas)
  message(FATAL_ERROR "${falhas} case(s) of the layer check failed")
endif()
