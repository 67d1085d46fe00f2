#pragma once

#include <QSqlDatabase>

namespace tarvix::db {

// The collation that compares texts as TextFold does (named in queries only, never in the
// schema, so that the files stay readable by any SQLite program).
extern const char* const sqliteFoldCollation;

// Registers on an open SQLite connection the PostgreSQL functions that shared SQL uses and
// SQLite lacks, with PostgreSQL's names and meaning: greatest, least, lpad, rpad; LIKE without
// regard to case for every letter, as ILIKE; exact_sum, a SUM as PostgreSQL adds NUMERIC,
// exactly (Dialect::exactSum names it, in queries only); and the collation above. The schema keeps
// SQLite's own NOCASE (ASCII letters only) for its columns and indexes, so that a file stays
// whole and correctly indexed for the standard sqlite3 shell; comparisons and orderings that
// must ignore the case of every letter name the collation through the dialect.
bool registerSqliteFunctions(const QSqlDatabase& db);

} // namespace tarvix::db
