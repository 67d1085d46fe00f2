#pragma once

#include "Server.h"

#include <functional>
#include <memory>

namespace tarvix {
class FileLock;
}

namespace tarvix::db {

class TransactionGuard;

// A database made all-or-nothing, also across a killed process or a second workstation that
// makes the same name at the same time: until publish() has committed, nobody sees it under
// its name, and nothing that blocks the name is left behind.
//   SQLite: the database is built in a file of its own under a temporary name in the server's
//   folder, marked as unfinished; publish() writes its registration in a transaction on the
//   common database and, while that transaction holds the common database, moves the file to
//   its name (<name>.sqlite, or the file name chosen for it: Server::databaseFile(); a move
//   that never replaces a file), then commits and clears the mark. A file of
//   the name that carries the mark and has no registration is what a killed creation left: the
//   next creation removes it. A failed creation removes only its own temporary file.
//   PostgreSQL: the schema is created in a transaction that also installs it and writes the
//   registration; publish() commits it.
class NewDatabase {
public:
    // `fileName`: on SQLite, the file to keep the database in (empty: <name>.sqlite).
    NewDatabase(const Server& server, const QString& name, const Credentials& who, const QString& commonName,
                const QString& fileName = {});
    ~NewDatabase();
    NewDatabase(const NewDatabase&) = delete;
    NewDatabase& operator=(const NewDatabase&) = delete;

    // The connection to build the database on, with the common database reachable.
    const Database& connection() const { return m_db; }

    // Gives the database its name together with its registration: `record` writes it on the
    // connection it is handed (the common database's, or the building one that reaches it) and
    // throws to refuse. Throws DbError when the name is taken; then nothing of this creation stays.
    void publish(const Database& common, const std::function<void(const Database&)>& record);

    // A file marked as an unfinished creation.
    static bool isUnfinishedFile(const QString& file);

private:
    void removeOwnFile();
    const Server& m_server;
    QString m_name;
    QString m_file; // on SQLite, where the database goes
    QString m_tempFile;
    Database m_db;
    std::unique_ptr<TransactionGuard> m_tx;
    std::unique_ptr<FileLock> m_running; // on SQLite, while this creation lasts
    bool m_published = false;
};

} // namespace tarvix::db
