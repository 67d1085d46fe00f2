# Shows that the include check fails when an include crosses a layer: run over a tiny tree in
# which every wrong include is marked "// crosses", it must fail and list exactly those lines.
#
#   cmake [-DWIDGET_HEADER_DIRS=<dir|dir>] -P IncludeLayersSelfTest.cmake

set(_fixture "${CMAKE_CURRENT_LIST_DIR}/include_layers_fixture")
execute_process(
  COMMAND ${CMAKE_COMMAND} "-DROOT=${_fixture}" "-DWIDGET_HEADER_DIRS=${WIDGET_HEADER_DIRS}"
          -P "${CMAKE_CURRENT_LIST_DIR}/IncludeLayers.cmake"
  RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _errors)
if(_result EQUAL 0)
  message(FATAL_ERROR "The include check passed a tree with wrong includes:\n${_output}${_errors}")
endif()

set(_reported)
string(REPLACE "\n" ";" _lines "${_output}${_errors}")
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^([^ :]+:[0-9]+): .* crosses ")
    list(APPEND _reported "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(_expected)
file(GLOB_RECURSE _files "${_fixture}/*.h" "${_fixture}/*.cpp")
foreach(_file IN LISTS _files)
  file(RELATIVE_PATH _rel "${_fixture}" "${_file}")
  file(STRINGS "${_file}" _source)
  set(_number 0)
  foreach(_line IN LISTS _source)
    math(EXPR _number "${_number} + 1")
    if(_line MATCHES "// crosses")
      list(APPEND _expected "${_rel}:${_number}")
    endif()
  endforeach()
endforeach()

list(SORT _reported)
list(SORT _expected)
if(NOT _reported STREQUAL _expected)
  string(REPLACE ";" "\n  " _r "${_reported}")
  string(REPLACE ";" "\n  " _e "${_expected}")
  message(FATAL_ERROR "The include check reported\n  ${_r}\nwhere the tree marks\n  ${_e}\n${_output}${_errors}")
endif()
list(LENGTH _expected _count)
message(STATUS "The include check found all ${_count} wrong includes of the tree, and no other")
