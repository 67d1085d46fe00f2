# The library-uses check: a library links, itself or through the libraries it links, every
# library whose header it includes. A header of typed requests compiles and links without its
# library, so neither the compiler nor the linker notices a _uses list that forgets one.
#
#   tarvix_check_library_uses(<source folder> <libraries...>)
#
# reads the #include lines of each library's own sources (generated ones are skipped) and finds
# the library of each header that is a file under <source folder>, by its first folder as the
# project names them: core, database, session, widgets and firmui are tarvix_<folder>,
# <subsystem>/logic/ is tarvix_<subsystem>_logic and any other <subsystem>/ tarvix_<subsystem>
# (app is the top and skipped). Configuring fails, naming every include of a library not linked.
include_guard(GLOBAL)

# The tarvix_ libraries `lib` links, directly or through them.
function(_tarvix_link_closure lib out)
  set(_seen)
  set(_todo ${lib})
  while(_todo)
    list(POP_FRONT _todo _l)
    get_target_property(_links ${_l} LINK_LIBRARIES)
    foreach(_d IN LISTS _links)
      if(_d MATCHES "^tarvix_" AND NOT _d IN_LIST _seen)
        list(APPEND _seen ${_d})
        list(APPEND _todo ${_d})
      endif()
    endforeach()
  endwhile()
  set(${out} ${_seen} PARENT_SCOPE)
endfunction()

function(tarvix_check_library_uses root)
  set(_undeclared "")
  foreach(lib IN LISTS ARGN)
    _tarvix_link_closure(${lib} _closure)
    get_target_property(_sources ${lib} SOURCES)
    if(NOT _sources)
      continue() # a library of headers alone
    endif()
    foreach(_source IN LISTS _sources)
      cmake_path(ABSOLUTE_PATH _source BASE_DIRECTORY "${root}" NORMALIZE OUTPUT_VARIABLE _source)
      cmake_path(IS_PREFIX root "${_source}" NORMALIZE _ours)
      if(NOT _ours)
        continue() # a generated source (the resources)
      endif()
      file(STRINGS "${_source}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][a-z]+/")
      foreach(_include IN LISTS _includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" _path "${_include}")
        if(NOT EXISTS "${root}/${_path}")
          continue()
        endif()
        if(_path MATCHES "^(core|database|session|widgets|firmui)/")
          set(_used tarvix_${CMAKE_MATCH_1})
        elseif(_path MATCHES "^([a-z]+)/logic/")
          set(_used tarvix_${CMAKE_MATCH_1}_logic)
        elseif(_path MATCHES "^([a-z]+)/" AND NOT CMAKE_MATCH_1 STREQUAL "app")
          set(_used tarvix_${CMAKE_MATCH_1})
        else()
          continue()
        endif()
        if(NOT _used STREQUAL lib AND NOT _used IN_LIST _closure)
          file(RELATIVE_PATH _rel "${root}" "${_source}")
          string(APPEND _undeclared "  ${_rel} includes ${_path}: ${lib} does not link ${_used}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(_undeclared)
    message(FATAL_ERROR "A library includes a header of a library it does not link; add that library "
                        "to its _uses list:\n${_undeclared}")
  endif()
endfunction()
