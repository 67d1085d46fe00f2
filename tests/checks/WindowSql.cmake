# Fails when a window source holds SQL text: the windows of each subsystem, the UI kit
# (src/widgets), its session layer (src/firmui) and the program's wiring (src/app) read and write
# through typed functions of the logic layers (a subsystem's logic/ folder) or of the database
# layer, and the UI kit gets its rows through its contexts. SQL text is a string literal holding
# a statement (SELECT ... FROM, INSERT INTO, DELETE FROM, UPDATE ... SET) or beginning with a
# clause of one (FROM, WHERE, ORDER BY, AND ...), as a statement split over several literals
# has. Comment lines are not read. The layers below the logic (core, database, session) and
# every logic/ folder hold their SQL.
#
#   cmake -DROOT=<source folder> -P WindowSql.cmake
# scans ROOT/src and names each file and line.
cmake_policy(VERSION 3.25)
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "WindowSql.cmake: ROOT, the source folder to scan, is not set")
endif()
if(NOT IS_DIRECTORY "${ROOT}/src")
  message(FATAL_ERROR "WindowSql.cmake: ${ROOT}/src is not a folder")
endif()

# Sources that may hold SQL, each with the reason: none today.
set(_allowed)

file(GLOB_RECURSE _files RELATIVE "${ROOT}" "${ROOT}/src/*.cpp" "${ROOT}/src/*.h")
list(SORT _files)
set(_statement "\"[^\"]*(SELECT [^\"]*FROM|INSERT INTO |DELETE FROM |UPDATE [A-Za-z_0-9]+ SET )")
set(_clause "\" *(SELECT|FROM|WHERE|ORDER BY|GROUP BY|HAVING|INNER JOIN|LEFT JOIN|AND|OR|VALUES|SET) ")
set(_found "")
set(_scanned 0)
foreach(_file IN LISTS _files)
  if(_file MATCHES "^src/(core|database|session)/" OR _file MATCHES "/logic/" OR _file IN_LIST _allowed)
    continue()
  endif()
  math(EXPR _scanned "${_scanned} + 1")
  file(READ "${ROOT}/${_file}" _text)
  if(NOT _text MATCHES "${_statement}" AND NOT _text MATCHES "${_clause}")
    continue()
  endif()
  # One list element a line: the characters that CMake lists treat specially go first.
  string(REGEX REPLACE "[][;\\\\]" "_" _text "${_text}")
  string(REPLACE "\n" ";" _lines "${_text}")
  set(_number 0)
  foreach(_line IN LISTS _lines)
    math(EXPR _number "${_number} + 1")
    if(_line MATCHES "^[ \t]*//")
      continue()
    endif()
    if(_line MATCHES "${_statement}" OR _line MATCHES "${_clause}")
      string(STRIP "${_line}" _line)
      string(APPEND _found "  ${_file}:${_number}: ${_line}\n")
    endif()
  endforeach()
endforeach()

if(_found)
  message(FATAL_ERROR "A window source holds SQL text; move the query beside its rule in the "
                      "subsystem's logic as a typed function and call that:\n${_found}")
endif()
message(STATUS "No SQL text in the window sources (${_scanned} files).")
