# Shows that EngineNames.cmake fails when broken: run on a tiny tree whose src and bench name
# the engines, their Qt drivers and their catalogues, it must fail and name exactly those
# lines, never the database layer's file nor the clean one (whose names only look alike).
#
#   cmake -P EngineNamesSelfTest.cmake
set(_check "${CMAKE_CURRENT_LIST_DIR}/EngineNames.cmake")
set(_fixture "${CMAKE_CURRENT_LIST_DIR}/engine_names_fixture")
execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${_fixture} -P "${_check}"
                RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
set(_report "${_out}${_err}")
if(_result EQUAL 0)
  message(FATAL_ERROR "The check passed a tree that names the engine outside src/database:\n${_report}")
endif()
foreach(_expected "src/reference/Bad.cpp:6: return db.engine() == db::Engine::Sqlite_"
                  "bench/bench_bad.cpp:2: const auto engine = tarvix::db::Engine::Postgres_"
                  "src/reference/Bad.cpp:8: const char* driver = \"QPSQL\"_"
                  "src/reference/Bad.cpp:9: const char* roles = \"SELECT 1 FROM pg_roles WHERE rolname = ?\"_"
                  "src/reference/Bad.cpp:10: const char* tables = \"SELECT name FROM sqlite_master\"_")
  string(FIND "${_report}" "${_expected}" _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "The check did not report \"${_expected}\":\n${_report}")
  endif()
endforeach()
foreach(_unexpected "Allowed.cpp" "Clean.cpp")
  string(FIND "${_report}" "${_unexpected}" _at)
  if(NOT _at EQUAL -1)
    message(FATAL_ERROR "The check reported ${_unexpected}, which it must allow:\n${_report}")
  endif()
endforeach()
message(STATUS "The engine-name check reports what it must, and only that.")
