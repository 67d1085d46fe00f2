#pragma once

#include "database/Database.h"

#include <QString>

namespace tarvix::test {

// Whether another connection to the firm's server waits for a lock now: on PostgreSQL a session
// of the database waiting for a lock (asked on `observer`, a connection of its own outside any
// transaction); on SQLite a writer that says it waits for its turn (WriteTurns).
bool anotherConnectionWaits(const db::Database& observer, const db::Database& firm);

// Waits until another connection waits for a lock (true), or until the file `finished` exists
// (the other finished without waiting) or `patienceMs` has passed (false). What decides is the
// other's state, never the time.
bool waitUntilAnotherWaits(const db::Database& observer, const db::Database& firm, const QString& finished,
                           int patienceMs = 60000);

// A short text a child process hands back through a file.
void writeTextFile(const QString& path, const QString& text);
QString readTextFile(const QString& path);

} // namespace tarvix::test
