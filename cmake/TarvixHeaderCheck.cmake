# The header check: every header compiles on its own, so that a file may include it first and
# include nothing else for it.
#
#   tarvix_header_check(<target> <folder> LIBRARIES <libraries...> [EXCLUDE <regex>])
#
# makes the object library <target> of one generated source per header under <folder>, each
# including only its header (by its path below <folder>), compiled without optimisation or
# debug information and with the include folders and definitions of <libraries>. A header that
# needs another include fails its own source, named after the header. Building <target> again
# compiles only the sources whose headers changed. The target is built only when asked for
# (cmake --build build --target <target>), or with everything when TARVIX_CHECK_HEADERS is on.
include_guard(GLOBAL)

option(TARVIX_CHECK_HEADERS "Build the header check (each header compiles alone) with everything" OFF)

function(tarvix_header_check target folder)
  cmake_parse_arguments(PARSE_ARGV 2 _arg "" "EXCLUDE" "LIBRARIES")
  file(GLOB_RECURSE _headers CONFIGURE_DEPENDS RELATIVE "${folder}" "${folder}/*.h")
  if(_arg_EXCLUDE)
    list(FILTER _headers EXCLUDE REGEX "${_arg_EXCLUDE}")
  endif()
  list(SORT _headers)
  set(_sources)
  foreach(_header IN LISTS _headers)
    set(_source "${CMAKE_CURRENT_BINARY_DIR}/${target}/${_header}.cpp")
    set(_text "#include \"${_header}\"\n")
    # Written only when it changes, so that a new configure rebuilds nothing.
    if(EXISTS "${_source}")
      file(READ "${_source}" _old)
    else()
      set(_old "")
    endif()
    if(NOT _old STREQUAL _text)
      file(WRITE "${_source}" "${_text}")
    endif()
    list(APPEND _sources "${_source}")
  endforeach()
  set(_all EXCLUDE_FROM_ALL)
  if(TARVIX_CHECK_HEADERS)
    set(_all)
  endif()
  add_library(${target} OBJECT ${_all} ${_sources})
  target_include_directories(${target} PRIVATE "${folder}")
  target_link_libraries(${target} PRIVATE ${_arg_LIBRARIES})
  # A header alone is compiled once: no batches, no precompiled headers, no moc, no code worth
  # optimising.
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF DISABLE_PRECOMPILE_HEADERS ON
                                             AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_compile_options(${target} PRIVATE -O0 -g0)
endfunction()
