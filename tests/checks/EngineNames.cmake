# Fails when program code outside the database layer tells the engines apart by name or speaks
# to one engine alone: every difference between SQLite and PostgreSQL is a fact or an operation
# of db::Dialect or of the server's engine, in src/database. Named are the engines
# (db::Engine::Sqlite, db::Engine::Postgres), their Qt drivers ("QSQLITE", "QPSQL") and their
# catalogues (PostgreSQL's pg_* tables and functions, information_schema, SQLite's
# sqlite_master and sqlite_schema). Tests may name the engine of their rows.
#
#   cmake -DROOT=<source folder> -P EngineNames.cmake
# scans ROOT/src (without ROOT/src/database) and ROOT/bench, and names each file and line.
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "EngineNames.cmake: ROOT, the source folder to scan, is not set")
endif()
if(NOT IS_DIRECTORY "${ROOT}/src")
  message(FATAL_ERROR "EngineNames.cmake: ${ROOT}/src is not a folder")
endif()

file(GLOB_RECURSE _files RELATIVE "${ROOT}"
  "${ROOT}/src/*.cpp" "${ROOT}/src/*.h" "${ROOT}/bench/*.cpp" "${ROOT}/bench/*.h")
set(_pattern "Engine::(Sqlite|Postgres)|\"Q(SQLITE|PSQL)\"|(^|[^A-Za-z0-9_])(pg_[a-z]|information_schema|sqlite_(master|schema))")
set(_found "")
foreach(_file IN LISTS _files)
  if(_file MATCHES "^src/database/")
    continue()
  endif()
  file(READ "${ROOT}/${_file}" _text)
  if(NOT _text MATCHES "${_pattern}")
    continue()
  endif()
  # One list element a line: the characters that CMake lists treat specially go first.
  string(REGEX REPLACE "[][;\\\\]" "_" _text "${_text}")
  string(REPLACE "\n" ";" _lines "${_text}")
  set(_number 0)
  foreach(_line IN LISTS _lines)
    math(EXPR _number "${_number} + 1")
    if(_line MATCHES "${_pattern}")
      string(STRIP "${_line}" _line)
      string(APPEND _found "  ${_file}:${_number}: ${_line}\n")
    endif()
  endforeach()
endforeach()

if(_found)
  message(FATAL_ERROR "An engine is named outside src/database; ask db::Dialect, db::Server or "
                      "another function of the database layer instead:\n${_found}")
endif()
list(LENGTH _files _count)
message(STATUS "No engine named outside src/database (${_count} files).")
