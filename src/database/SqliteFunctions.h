#pragma once

#include <QSqlDatabase>

namespace tarvix::db {

// Registers on an open SQLite connection the PostgreSQL functions that shared SQL uses and
// SQLite lacks, with PostgreSQL's names and meaning: greatest, least, lpad, rpad.
bool registerSqliteFunctions(const QSqlDatabase& db);

} // namespace tarvix::db
