#pragma once

#include "Credentials.h"
#include "Database.h"
#include "ServerLocation.h"

#include <QStringList>
#include <memory>

namespace tarvix::db {

class DbError;
class Dialect;
class ServerEngine;

// A server: a folder of SQLite files or one PostgreSQL database holding one schema per
// Tarvix database. Opens the connections and creates or drops whole databases.
class Server {
public:
    explicit Server(ServerLocation location);

    const ServerLocation& location() const { return m_location; }
    Engine engine() const { return m_location.engine; }
    // The engine's dialect; a caller that uses it includes Dialect.h.
    const Dialect& dialect() const;

    // The common database's name where the settings name none.
    static QString defaultCommonName() { return QStringLiteral("ComunTarv"); }
    // Whether a database name is one the server keeps for itself (PostgreSQL's public,
    // information_schema and pg_ schemas, without regard to case), never a Tarvix database.
    static bool isServerOwnName(const QString& name);

    // The common database alone.
    Database openCommon(const Credentials& who, const QString& commonName = defaultCommonName()) const;
    // A firm database with the common one reachable by unqualified table names. `storedFile`:
    // the DataBaseFile of the firm's row of Firme, which names its file on SQLite (see
    // databaseFile()); PostgreSQL finds the schema by the name alone.
    Database openFirm(const QString& firmName, const Credentials& who,
                      const QString& commonName = defaultCommonName(), const QString& storedFile = {}) const;

    // A connection to the PostgreSQL server itself, on none of its Tarvix databases: it proves
    // a login's password and runs the server-wide statements (roles, their passwords and
    // rights). Throws DbError when the server refuses the login, and on SQLite, which has no
    // server login.
    Database openServer(const Credentials& who) const;

    // `fileName`: on SQLite, the database kept in that file (see databaseFile()) instead of
    // in <name>.sqlite.
    bool databaseExists(const QString& name, const Credentials& who, const QString& fileName = {}) const;
    // A database left by a creation that was cut off before it was registered (NewDatabase):
    // it holds the name but is no one's; the next creation of that name replaces it.
    bool isUnfinished(const QString& name, const QString& fileName = {}) const;
    // Creates an empty database (file or schema); fails when it exists.
    void createDatabase(const QString& name, const Credentials& who) const;
    void dropDatabase(const QString& name, const Credentials& who) const;
    // Whether the login may create databases here: on PostgreSQL the right to create schemas
    // in the database, on SQLite a folder it may write to (or one still to be made).
    bool mayCreateDatabases(const Credentials& who) const;
    // Whether an error says that a database's storage is damaged (a file that is no database,
    // or one cut short or overwritten), as opposed to a refused or failed statement.
    bool isDamageError(const DbError& error) const;
    // Removes what creations of databases that were killed left behind (on SQLite their
    // temporary files, NewDatabase), unless a creation is running now, in this process or
    // another: then the next call does it.
    void removeLeftovers() const;

    // Database names become file and schema names: letters, digits and "_", at most 63.
    static bool isValidDatabaseName(const QString& name);
    // The SQLite file of a database on this server.
    QString sqliteFile(const QString& name) const;

    // The place of the server's databases as shown to the user, ending with a separator: on
    // SQLite its folder, on PostgreSQL the server's name.
    QString databasePlace() const;
    // Whether a place typed by the user is that one (empty counts as that one): a database
    // is never made anywhere else, for the server's place is the one every workstation reaches.
    bool isDatabasePlace(const QString& typed) const;

    // Where a database's file is, on SQLite, given a file name as typed in the firm window or
    // as Firme.DataBaseFile holds it: only the last part of a path counts and ".sqlite" may be
    // left out, for the file always lies in the server's folder, the one place every
    // workstation reaches. Empty: the database's own <name>.sqlite. Throws DbError for a name
    // that is not a plain file name (fileNameRefusal()); nothing outside the folder is ever
    // named. On PostgreSQL a database has no file: empty.
    QString databaseFile(const QString& name, const QString& fileName) const;
    // Why a file name typed for a new database cannot be used (an empty one included), or
    // empty. On PostgreSQL, where the name plays no part, empty.
    QString fileNameRefusal(const QString& fileName) const;
    // What Firme.DataBaseFile holds for a database made here: the full path of its SQLite
    // file, or on PostgreSQL the server's name, "/" and the schema.
    QString storedLocation(const QString& name, const QString& fileName) const;
    // Whether a new database kept as given would meet one that is there: on SQLite a file of
    // that name in the folder, its case aside (some file systems tell such names apart, others
    // not), unless it is left by a cut-off creation (isUnfinished()); on PostgreSQL the schema.
    bool placeTaken(const QString& name, const QString& fileName, const Credentials& who) const;
    // Whether two databases, each given by its name and its file name as above, are kept in
    // one place: one file (names compared without regard to case, as some file systems
    // do), or one schema. A stored file name that cannot be used keeps no place.
    bool sharePlace(const QString& name, const QString& fileName, const QString& otherName,
                    const QString& otherFileName) const;
    // The PostgreSQL schema of a database: its name in lower case.
    static QString schemaName(const QString& name) { return name.toLower(); }

private:
    friend class NewDatabase;
    friend class SqliteServer;
    // `file`: on SQLite, the file to open instead of the database's own.
    Database open(const QString& name, const QString& attachCommon, const Credentials& who,
                  bool mustExist, const QString& file = {}) const;
    ServerLocation m_location;
    std::shared_ptr<const ServerEngine> m_engine;
};

} // namespace tarvix::db
