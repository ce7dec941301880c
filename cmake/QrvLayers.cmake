# The one-way links between the layers, checked when the build is set up:
#   platform -> engines -> pages -> program.
# An engine library (qrv_app_engine, qrv_<subsystem>_engine) links no Qt
# Widgets, directly or through what it links; a page library
# (qrv_<subsystem>_pages) links no other page library.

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

# Everything `target` links, directly or through the libraries it links.
function(_qrv_links_of target out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    if(NOT TARGET ${t})
      continue()
    endif()
    get_target_property(alias ${t} ALIASED_TARGET)
    if(alias)
      set(t ${alias})
    endif()
    get_target_property(type ${t} TYPE)
    set(direct "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${t} LINK_LIBRARIES)
    endif()
    get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
    foreach(l IN LISTS direct iface)
      if(l AND NOT l MATCHES "NOTFOUND$" AND NOT l IN_LIST seen)
        list(APPEND seen ${l})
        list(APPEND todo ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Stops the set-up when one of `targets` links, at any depth, a library
# whose name matches `pattern`.
function(_qrv_refuse_links targets pattern why)
  foreach(t IN LISTS targets)
    _qrv_links_of(${t} links)
    foreach(l IN LISTS links)
      if(l MATCHES "${pattern}")
        message(FATAL_ERROR "${t} links ${l}: ${why} (see ARCHITECTURE.md).")
      endif()
    endforeach()
  endforeach()
endfunction()

function(qrv_check_layers)
  _qrv_targets_in(${CMAKE_SOURCE_DIR} targets)
  set(engines "")
  set(pages "")
  foreach(t IN LISTS targets)
    if(t MATCHES "^qrv_.*_engine$")
      list(APPEND engines ${t})
    elseif(t MATCHES "^qrv_.*_pages$")
      list(APPEND pages ${t})
    endif()
  endforeach()
  _qrv_refuse_links("${engines}" "^Qt6?::(Widgets|PrintSupport|Charts)$|_pages$"
                    "engines stay widget-free")
  _qrv_refuse_links("${pages}" "^qrv_.*_pages$"
                    "pages share state through app/abas/contexto.h, never through another page")
  list(LENGTH engines ne)
  list(LENGTH pages np)
  message(STATUS "Layers checked: ${ne} engine libraries without widgets, ${np} page libraries apart")
endfunction()
