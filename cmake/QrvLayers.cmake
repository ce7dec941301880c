# The one-way links between the layers, checked when the build is set up:
#   platform -> engines -> core -> pages -> program.
# Every library of the project has a layer (by its name, or in the lists
# below). The set-up stops when
# - libraries link each other in a circle, at any depth;
# - a library links a library of a higher layer;
# - a library of the platform's widget-free part, an engine or the core links
#   Qt Widgets (or PrintSupport, Charts, PdfWidgets), directly or through
#   what it links;
# - a page library (qrv_<subsystem>_pages) links another page library;
# - a source of a core folder of app/ includes a file of the program's
#   folders or of a subsystem's pages.
# The test libraries (qrv_test*) sit above all and are checked for circles
# only. See ARCHITECTURE.md.

set(QRV_LAYERS platform engine core pages program tests)

# Libraries whose layer their name does not say.
set(QRV_LAYER_platform qrv_platform qrv_net qrv_office qrv_v4l2 qrv_v4l2_fake qrv_sheet_uno)
set(QRV_LAYER_platform_gui qrv_platform_gui qrv_report)
set(QRV_LAYER_engine qrv_saldo qrv_funcoes_texto qrv_cards qrv_spreadsheet)
set(QRV_LAYER_core qrv_dm qrv_caixa)
set(QRV_LAYER_pages qrv_abas qrv_funcoes qrv_members qrv_cashbook qrv_cards_dialogs qrv_capture)
set(QRV_LAYER_program qrv_app)

# What a widget-free library may not link.
set(QRV_WIDGETS "^Qt6?::(Widgets|PrintSupport|Charts|PdfWidgets)$")

# The folders of app/ that the subsystems sit on, and what they never include.
set(QRV_CORE_FOLDERS app/engine app/dm app/caixa app/abas app/funcoes)
set(QRV_ABOVE_CORE "^#include \"(app/(forms|shell|login|pages)/|app/programa\\.h|[a-z]+/pages/)")

# Every target defined under `dir`, recursively.
function(_qrv_targets_in dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _qrv_targets_in(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The targets `target` links itself (not through others), aliases resolved.
function(_qrv_direct_links target out)
  get_target_property(type ${target} TYPE)
  set(direct "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
  endif()
  get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
  set(links "")
  foreach(l IN LISTS direct iface)
    if(NOT l OR l MATCHES "NOTFOUND$")
      continue()
    endif()
    # A private link of a static library reaches its users as $<LINK_ONLY:x>.
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
    if(TARGET ${l})
      get_target_property(alias ${l} ALIASED_TARGET)
      if(alias)
        set(l ${alias})
      endif()
    endif()
    if(NOT l IN_LIST links)
      list(APPEND links ${l})
    endif()
  endforeach()
  set(${out} ${links} PARENT_SCOPE)
endfunction()

# Everything `target` links, directly or through the libraries it links.
function(_qrv_links_of target out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    if(NOT TARGET ${t})
      continue()
    endif()
    _qrv_direct_links(${t} direct)
    foreach(l IN LISTS direct)
      if(NOT l IN_LIST seen)
        list(APPEND seen ${l})
        list(APPEND todo ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The layer of a project library: platform, platform_gui, engine, core,
# pages, program or tests; empty when it has none.
function(_qrv_layer_of target out)
  set(layer "")
  # The resources a library carries (qt_add_resources) are of its layer.
  string(REGEX REPLACE "_resources_[0-9]+$" "" target "${target}")
  if(target MATCHES "^qrv_test")
    set(layer tests)
  elseif(target MATCHES "^qrv_.*_(engine|queries)$")
    set(layer engine)
  elseif(target MATCHES "^qrv_.*_pages$")
    set(layer pages)
  else()
    foreach(l platform platform_gui engine core pages program)
      if(target IN_LIST QRV_LAYER_${l})
        set(layer ${l})
      endif()
    endforeach()
  endif()
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

# The height of a layer: a library links only libraries no higher than itself.
function(_qrv_rank layer out)
  if(layer STREQUAL "platform_gui")
    set(layer platform)
  endif()
  list(FIND QRV_LAYERS ${layer} rank)
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

# Stops the set-up at the first circle of links among `libraries`: a walk
# in depth that meets a library still on its path.
function(_qrv_refuse_cycles libraries)
  set(done "")
  foreach(start IN LISTS libraries)
    if(start IN_LIST done)
      continue()
    endif()
    # The walk's stack holds "library|next link index"; `path` the libraries on it.
    set(stack "${start}|0")
    set(path ${start})
    while(stack)
      list(POP_BACK stack top)
      string(REPLACE "|" ";" top "${top}")
      list(GET top 0 t)
      list(GET top 1 i)
      _qrv_direct_links(${t} links)
      set(next "")
      list(LENGTH links n)
      while(i LESS n)
        list(GET links ${i} l)
        math(EXPR i "${i} + 1")
        if(l IN_LIST libraries)
          if(l IN_LIST path)
            list(FIND path ${l} from)
            list(SUBLIST path ${from} -1 circle)
            list(APPEND circle ${l})
            list(JOIN circle " -> " text)
            message(FATAL_ERROR "The libraries link in a circle: ${text}. Links run one way only (see ARCHITECTURE.md).")
          endif()
          if(NOT l IN_LIST done)
            set(next ${l})
            break()
          endif()
        endif()
      endwhile()
      if(next)
        list(APPEND stack "${t}|${i}" "${next}|0")
        list(APPEND path ${next})
      else()
        list(APPEND done ${t})
        list(POP_BACK path)
      endif()
    endwhile()
  endforeach()
endfunction()

# Stops the set-up when a source of the core folders includes a file above them.
function(_qrv_refuse_includes_above_core)
  foreach(folder IN LISTS QRV_CORE_FOLDERS)
    file(GLOB files ${CMAKE_SOURCE_DIR}/${folder}/*.h ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    foreach(f IN LISTS files)
      file(STRINGS ${f} above REGEX "${QRV_ABOVE_CORE}")
      if(above)
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${f})
        list(GET above 0 first)
        message(FATAL_ERROR "${rel}: ${first}: the core of app/ includes nothing of the program or of the pages "
                            "(see ARCHITECTURE.md).")
      endif()
    endforeach()
  endforeach()
endfunction()

function(qrv_check_layers)
  _qrv_targets_in(${CMAKE_SOURCE_DIR} targets)
  set(libraries "")
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type MATCHES "_LIBRARY$" AND NOT type STREQUAL "UTILITY")
      list(APPEND libraries ${t})
    endif()
  endforeach()

  _qrv_refuse_cycles("${libraries}")

  set(widgetFree 0)
  foreach(t IN LISTS libraries)
    _qrv_layer_of(${t} layer)
    if(NOT layer)
      message(FATAL_ERROR "${t} has no layer: name it qrv_<subsystem>_engine, _queries or _pages, or list it in "
                          "cmake/QrvLayers.cmake (see ARCHITECTURE.md).")
    endif()
    if(layer STREQUAL "tests")
      continue()
    endif()
    _qrv_rank(${layer} rank)
    _qrv_direct_links(${t} direct)
    foreach(l IN LISTS direct)
      if(NOT l IN_LIST libraries)
        continue()
      endif()
      _qrv_layer_of(${l} below)
      _qrv_rank(${below} lrank)
      if(lrank GREATER rank)
        message(FATAL_ERROR "${t} (${layer}) links ${l} (${below}): a layer links only the layers below it "
                            "(see ARCHITECTURE.md).")
      endif()
    endforeach()
    _qrv_links_of(${t} links)
    if(layer MATCHES "^(platform|engine|core)$")
      math(EXPR widgetFree "${widgetFree} + 1")
      foreach(l IN LISTS links)
        if(l MATCHES "${QRV_WIDGETS}")
          message(FATAL_ERROR "${t} links ${l}: the ${layer} layer stays widget-free (see ARCHITECTURE.md).")
        endif()
      endforeach()
    endif()
    if(t MATCHES "^qrv_.*_pages$")
      foreach(l IN LISTS links)
        if(l MATCHES "^qrv_.*_pages$")
          message(FATAL_ERROR "${t} links ${l}: pages share state through app/abas/contexto.h, never through "
                              "another page (see ARCHITECTURE.md).")
        endif()
      endforeach()
    endif()
  endforeach()

  _qrv_refuse_includes_above_core()

  list(LENGTH libraries n)
  message(STATUS "Layers checked: ${n} libraries link one way, ${widgetFree} of them without widgets")
endfunction()
