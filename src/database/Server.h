#pragma once

#include "Credentials.h"
#include "Database.h"
#include "ServerLocation.h"

#include <QStringList>

namespace tarvix::db {

class DbError;

// A server: a folder of SQLite files or one PostgreSQL database holding one schema per
// Tarvix database. Opens the connections and creates or drops whole databases.
class Server {
public:
    explicit Server(ServerLocation location) : m_location(std::move(location)) {}

    const ServerLocation& location() const { return m_location; }
    Engine engine() const { return m_location.engine; }
    const Dialect& dialect() const { return Dialect::of(m_location.engine); }

    // The common database alone.
    Database openCommon(const Credentials& who, const QString& commonName = QStringLiteral("ComunTarv")) const;
    // A firm database with the common one reachable by unqualified table names.
    Database openFirm(const QString& firmName, const Credentials& who,
                      const QString& commonName = QStringLiteral("ComunTarv")) const;

    // A connection to the PostgreSQL server itself, on none of its Tarvix databases (what the
    // master database was on the original server): logging in as someone, server-wide
    // statements. Throws DbError when the server refuses the login, and on SQLite, which has no
    // server login.
    Database openServer(const Credentials& who) const;

    bool databaseExists(const QString& name, const Credentials& who) const;
    // A database left by a creation that was cut off before it was registered (NewDatabase):
    // it holds the name but is no one's; the next creation of that name replaces it.
    bool isUnfinished(const QString& name) const;
    // Creates an empty database (file or schema); fails when it exists.
    void createDatabase(const QString& name, const Credentials& who) const;
    void dropDatabase(const QString& name, const Credentials& who) const;
    // Whether the login may create databases here: on PostgreSQL the right to create schemas
    // in the database, on SQLite a folder it may write to (or one still to be made).
    bool mayCreateDatabases(const Credentials& who) const;
    // Whether an error says that a database's storage is damaged (a file that is no database,
    // or one cut short or overwritten), as opposed to a refused or failed statement.
    bool isDamageError(const DbError& error) const;

    // Database names become file and schema names: letters, digits and "_", at most 63.
    static bool isValidDatabaseName(const QString& name);
    // The SQLite file of a database on this server.
    QString sqliteFile(const QString& name) const;
    // The PostgreSQL schema of a database: its name in lower case.
    static QString schemaName(const QString& name) { return name.toLower(); }

private:
    friend class NewDatabase;
    // `file`: on SQLite, the file to open instead of the database's own.
    Database open(const QString& name, const QString& attachCommon, const Credentials& who,
                  bool mustExist, const QString& file = {}) const;
    ServerLocation m_location;
};

} // namespace tarvix::db
