#pragma once

#include "ResultSet.h"

#include <QVariant>

struct sqlite3_stmt;

namespace tarvix::db {

// Runs a statement Qt's SQLite driver has prepared (its sqlite3_stmt, as the query's
// QSqlResult::handle() gives it) with new values, through the engine's C API, and reads its rows
// into a ResultSet: the values bound as the driver binds them, and each field read as the
// driver reads it and ResultSet::fromQuery keeps it (DriverValues' rule for the texts of number
// columns included), so the result is the one query() gives. What the driver does on every run
// besides (the record of the fields, a QVariant per value, its row cache) is left out. The
// statement is reset when the read ends. Throws DbError as the driver's errors are thrown.
ResultSet sqliteStatementRows(const QVariant& statementHandle, const QVariantList& params);
// The same for a statement run for what it writes: bound as the driver binds, stepped once as
// the driver's exec() steps it, a failure thrown as exec() fails.
void sqliteStatementExec(const QVariant& statementHandle, const QVariantList& params);
// Binds one value (after EngineDialect::bindable) to parameter `i` (from 1) as Qt's SQLite
// driver binds a value of its type; the engine's result code. Every SQLite statement run through
// the C API binds through this.
int bindAsSqliteDriver(sqlite3_stmt* statement, int i, const QVariant& value);
// Whether a field of the statement (its handle, as above) declares a type of numbers (double,
// float, real, numeric): DriverValues reads the texts of such a field as Decimals, and only
// those; a field of no declared type keeps its texts.
bool sqliteDeclaredNumber(const QVariant& statementHandle, int field);

} // namespace tarvix::db
