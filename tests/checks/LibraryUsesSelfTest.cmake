# Shows that the library-uses check (cmake/TarvixLibraryUses.cmake) fails when broken: the tiny
# project uses_fixture (see its README.md) must fail to configure, naming the one include of a
# library not linked and nothing else, and configure once that library is linked.
#
#   cmake -DWORK=<empty folder> [-DGENERATOR=<generator>] -P LibraryUsesSelfTest.cmake
if(NOT WORK)
  message(FATAL_ERROR "LibraryUsesSelfTest: WORK must name a folder to configure the fixture in")
endif()
cmake_path(ABSOLUTE_PATH CMAKE_CURRENT_LIST_DIR NORMALIZE OUTPUT_VARIABLE _here)
cmake_path(GET _here PARENT_PATH _tests)
cmake_path(GET _tests PARENT_PATH _source)
set(_fixture "${_here}/uses_fixture")

# Configures the fixture into _result and _report.
macro(_configure declared)
  file(REMOVE_RECURSE "${WORK}")
  set(_command "${CMAKE_COMMAND}" -S "${_fixture}" -B "${WORK}" "-DTARVIX_CMAKE_DIR=${_source}/cmake"
               "-DFIXTURE_DECLARED=${declared}")
  if(GENERATOR)
    list(APPEND _command -G "${GENERATOR}")
  endif()
  execute_process(COMMAND ${_command} RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  set(_report "${_out}${_err}")
endmacro()

_configure(OFF)
if(_result EQUAL 0)
  message(FATAL_ERROR "The check passed a library that includes a header of one it does not link:\n${_report}")
endif()
set(_expected "beta/Frm_Beta.cpp includes alpha/logic/AlphaRequest.h: tarvix_beta does not link tarvix_alpha_logic")
string(FIND "${_report}" "${_expected}" _at)
if(_at EQUAL -1)
  message(FATAL_ERROR "The check did not report \"${_expected}\":\n${_report}")
endif()
foreach(_unexpected "Frm_Gamma" "logic/Beta.cpp" "Core.cpp")
  string(FIND "${_report}" "${_unexpected}" _at)
  if(NOT _at EQUAL -1)
    message(FATAL_ERROR "The check reported ${_unexpected}, which links what it includes:\n${_report}")
  endif()
endforeach()

_configure(ON)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "The check failed a project whose libraries link what they include:\n${_report}")
endif()
file(REMOVE_RECURSE "${WORK}")
message(STATUS "The library-uses check fails where it must, and only there.")
