#pragma once

#include "Database.h"

#include <memory>

namespace tarvix::db {

class TransactionGuard;

// Where statements that a user wrote run so that they can read a database but change nothing
// in it, and stop when they run too long:
// - PostgreSQL: a read-only transaction on the database's own connection (a read-only
//   savepoint inside one already open), with its statement time-out; it is always rolled back,
//   so that whatever a statement set in it (set_config and the like) ends with it;
// - SQLite: a connection of its own that opens the database's file, and the databases it has
//   attached, read-only; it refuses ATTACH, DETACH, writing PRAGMAs and every change of data
//   or schema, and interrupts a statement after the time-out.
// A refused or stopped statement throws DbError, as any failed statement does.
class ReadOnlySession {
public:
    ReadOnlySession(const Database& db, int timeoutMs);
    ~ReadOnlySession();
    ReadOnlySession(const ReadOnlySession&) = delete;
    ReadOnlySession& operator=(const ReadOnlySession&) = delete;

    // The connection to run the statements on.
    const Database& database() const { return m_run; }

private:
    struct Sqlite;
    Database m_run;
    std::unique_ptr<TransactionGuard> m_transaction; // PostgreSQL
    std::unique_ptr<Sqlite> m_sqlite;
};

} // namespace tarvix::db
