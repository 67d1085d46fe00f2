# Shows that FileLocalNames.cmake fails when two sources of one library define the same
# file-local name: run on a tiny tree, it must fail and report exactly the four clashes the
# tree holds (see file_local_names_fixture/README.md), each with both places.
#
#   cmake -P FileLocalNamesSelfTest.cmake
set(_fixture "${CMAKE_CURRENT_LIST_DIR}/file_local_names_fixture")
execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${_fixture} -P "${CMAKE_CURRENT_LIST_DIR}/FileLocalNames.cmake"
                RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
set(_report "${_out}${_err}")
if(_result EQUAL 0)
  message(FATAL_ERROR "The check passed a tree whose sources share file-local names:\n${_report}")
endif()
set(_reported)
string(REPLACE "\n" ";" _lines "${_report}")
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^[^ ]+: [A-Za-z_0-9]+ in ")
    list(APPEND _reported "${_line}")
  endif()
endforeach()
set(_expected
  "core: Row in core/Alpha.cpp:9, core/Beta.cpp:12"
  "core: counter in core/Beta.cpp:5, core/Gamma.cpp:3"
  "core: helper in core/Alpha.cpp:16, core/Beta.cpp:18"
  "core: kColumns in core/Alpha.cpp:14, core/Beta.cpp:6")
list(SORT _reported)
if(NOT _reported STREQUAL _expected)
  string(REPLACE ";" "\n  " _r "${_reported}")
  string(REPLACE ";" "\n  " _e "${_expected}")
  message(FATAL_ERROR "The check reported\n  ${_r}\nwhere the tree holds\n  ${_e}\n${_report}")
endif()
message(STATUS "The file-local name check found the tree's four clashes, and no other")
