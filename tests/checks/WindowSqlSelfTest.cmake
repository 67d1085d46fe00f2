# Shows that WindowSql.cmake fails when broken: run on a tiny tree whose windows and UI kit hold
# SQL text, it must fail and name exactly those lines, never the logic's, the database layer's
# or the session's files nor the clean window (whose texts and comments only look alike).
#
#   cmake -P WindowSqlSelfTest.cmake
set(_check "${CMAKE_CURRENT_LIST_DIR}/WindowSql.cmake")
set(_fixture "${CMAKE_CURRENT_LIST_DIR}/window_sql_fixture")
execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${_fixture} -P "${_check}"
                RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
set(_report "${_out}${_err}")
if(_result EQUAL 0)
  message(FATAL_ERROR "The check passed a tree whose windows hold SQL text:\n${_report}")
endif()
foreach(_expected
    "src/reference/Bad.cpp:5: m_list->setRows(firm.query(QStringLiteral(\"SELECT Cod, Denumire FROM Tari ORDER BY Cod\")))_"
    "src/reference/Bad.cpp:6: QString sql = QStringLiteral(\"SELECT Cod, Denumire, Regim, \"\n"
    "src/reference/Bad.cpp:8: sql += QStringLiteral(\" WHERE Regim = ?\")_"
    "src/reference/Bad.cpp:9: firm.exec(QStringLiteral(\"INSERT INTO Tari (Cod) VALUES (?)\"), {code})_"
    "src/reference/Bad.cpp:10: firm.exec(QStringLiteral(\"UPDATE Tari SET Denumire = ?\"), {name})_"
    "src/widgets/Bad.cpp:2: void Grid::units() { rows = db.query(QStringLiteral(\"DELETE FROM UM_MA_PF\"))_ }")
  string(FIND "${_report}" "${_expected}" _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "The check did not report \"${_expected}\":\n${_report}")
  endif()
endforeach()
foreach(_unexpected "Bad.cpp:7:" "Allowed.cpp" "Clean.cpp")
  string(FIND "${_report}" "${_unexpected}" _at)
  if(NOT _at EQUAL -1)
    message(FATAL_ERROR "The check reported ${_unexpected}, which it must allow:\n${_report}")
  endif()
endforeach()
message(STATUS "The window SQL check reports what it must, and only that.")
