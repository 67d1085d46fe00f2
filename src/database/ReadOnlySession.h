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

    // SQLite: what a statement may take. Longer texts or values fail as too big; a statement
    // that makes the engine hold more memory than at the session's start by MaxMemoryBytes is
    // interrupted, as one that runs past the time-out (PostgreSQL: the server's own bounds).
    static constexpr int MaxValueBytes = 64 << 20;
    static constexpr int MaxSqlBytes = 1 << 20;
    static constexpr qint64 MaxMemoryBytes = qint64(256) << 20;

    // The connection to run the statements on.
    const Database& database() const { return m_run; }

    // Why the session interrupted its statement, if it did.
    enum class Stop { None, Time, Memory };
    Stop stopped() const;

private:
    struct Sqlite;
    Database m_run;
    std::unique_ptr<TransactionGuard> m_transaction; // PostgreSQL
    std::unique_ptr<Sqlite> m_sqlite;
};

} // namespace tarvix::db
