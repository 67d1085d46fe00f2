#pragma once

#include "core/FileLock.h"

#include <QString>

namespace tarvix::db {

class DbError;

// Turns at writing the SQLite databases of one server folder, between the processes that work
// on it (the workstations). SQLite's own wait for its write lock polls, with pauses that grow to
// a tenth of a second: a process that ends one write transaction and begins the next takes the
// lock again within microseconds, and a writer of another process may wait out its whole busy
// timeout without ever finding the lock free. So a writer says that it waits, holding a shared
// lock on the folder's turns file from before it asks for the write lock until it has it (or
// gives up), and a writer that has just ended its transaction lets such a writer in first: it
// waits, a few seconds at most, until nobody says so any more. Every connection of the folder
// has its own (a lock taken through one open file). A firm's write transaction holds the common
// database too (attached), so one file for the folder serves both.
class WriteTurns {
public:
    explicit WriteTurns(const QString& lockFile) : m_lock(lockFile) {}

    // Around the wait for the write lock. Saying so never waits long: a writer that lets others
    // in holds the file for an instant only, so a say not had at once means that something else
    // holds the file (a process that may only read the folder's files can lock it too), and the
    // writer then waits for the write lock without saying so rather than behind that process.
    void waitBegins();
    void waitEnds() { m_lock.unlock(); }
    // After a write transaction ended (committed or rolled back).
    void letWaitingWritersIn();

    // True for SQLite's "database is locked" (SQLITE_BUSY and its extended codes).
    static bool isBusy(const DbError& error);
    // The message of a writer to the database `databaseName` that gave up after `seconds` (the
    // connection's Database::lockWaitSeconds()).
    static DbError longWait(const DbError& last, const QString& databaseName, int seconds);

private:
    FileLock m_lock;
};

} // namespace tarvix::db
