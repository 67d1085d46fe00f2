#pragma once

#include "Database.h"

#include <functional>

namespace tarvix::db {

// Runs a query that a user wrote (the query builder's text) and reads its rows: one statement
// that returns rows, run in a ReadOnlySession, so that a text which slips past any check of its
// words (a data-modifying common table expression, a writing PRAGMA, TRUNCATE, a function with
// side effects) still changes nothing and cannot run for ever.
// - The text must be one statement: a ";" anywhere but at its end (in a quoted text too) is
//   refused, for a driver may send several statements at once.
// - It runs as a derived table, "SELECT * FROM (text) q": only a query that returns rows is
//   accepted by the server (a PRAGMA, VACUUM, COPY, DO or a data-modifying WITH is not).
class ReadOnlyQuery {
public:
    static constexpr int defaultTimeoutMs = 120000;

    // The rows of the query. Throws DbError when the text is refused (its message says why),
    // fails or runs longer than the time-out.
    static ResultSet run(const Database& db, const QString& sql, int timeoutMs = defaultTimeoutMs);
    // The same, `prepare` being given the read-only connection before the text runs (to
    // register functions of the caller's own on it).
    static ResultSet run(const Database& db, const QString& sql, int timeoutMs,
                         const std::function<void(const Database&)>& prepare);

    // Whether the text is at most one statement: no ";" but the ones that end it.
    static bool isOneStatement(const QString& sql);
};

} // namespace tarvix::db
