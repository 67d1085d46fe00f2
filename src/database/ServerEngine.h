#pragma once

#include "Credentials.h"
#include "Database.h"
#include "ServerLocation.h"

#include <QSqlDatabase>
#include <QString>

namespace tarvix::db {

class DbError;
class Server;

// The steps of a server that depend on how it keeps its databases: files in a folder
// (SqliteServer) or schemas of one PostgreSQL database (PostgresServer). Server checks the
// names and does what is common, then hands each of these steps to its engine.
class ServerEngine {
public:
    virtual ~ServerEngine() = default;

    // See the Server functions of the same name.
    virtual QString databasePlace() const = 0;
    // `typed`: trimmed and not empty.
    virtual bool isDatabasePlace(const QString& typed) const = 0;
    virtual QString databaseFile(const QString& name, const QString& fileName) const = 0;
    virtual QString fileNameRefusal(const QString& fileName) const = 0;
    virtual QString storedLocation(const QString& name, const QString& fileName) const = 0;
    virtual bool placeTaken(const Server& server, const QString& name, const QString& fileName,
                            const Credentials& who) const = 0;
    virtual bool sharePlace(const QString& name, const QString& fileName, const QString& otherName,
                            const QString& otherFileName) const = 0;
    virtual bool databaseExists(const Server& server, const QString& name, const Credentials& who,
                                const QString& fileName) const = 0;
    // `name` is valid.
    virtual bool isUnfinished(const QString& name, const QString& fileName) const = 0;
    // `name` is valid and no database of that name exists.
    virtual void createDatabase(const Server& server, const QString& name, const Credentials& who) const = 0;
    virtual void dropDatabase(const Server& server, const QString& name, const Credentials& who) const = 0;
    virtual bool mayCreateDatabases(const Server& server, const Credentials& who) const = 0;
    virtual bool isDamageError(const DbError& error) const = 0;

    // Sets up a connection to the database `name` before it opens (`file`: on SQLite, the
    // file to open instead of the database's own) and returns where the database is kept
    // (Database::storageName()). Throws DbError when `mustExist` and it is known not to exist.
    virtual QString configure(QSqlDatabase& connection, const QString& name, const Credentials& who,
                              bool mustExist, const QString& file) const = 0;
    // Prepares a connection just opened: the common database `attachCommon` (when not empty)
    // reachable by unqualified table names. Throws DbError when a database is not there.
    virtual void prepare(const Database& db, const QString& name, const QString& attachCommon,
                         bool mustExist) const = 0;
    // The file through which the connections of the server's databases take turns at writing
    // (WriteTurns), or empty when the engine needs none.
    virtual QString writeTurnsFile() const { return {}; }
    // Removes what creations of databases that were cut off left behind, when no creation is
    // running; nothing when the engine leaves nothing behind.
    virtual void removeLeftovers() const {}
};

} // namespace tarvix::db
