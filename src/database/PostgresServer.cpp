#include "PostgresServer.h"

#include "DbError.h"
#include "Dialect.h"
#include "Server.h"

namespace tarvix::db {

namespace {

QString quoted(const QString& identifier)
{
    return Dialect::of(Engine::Postgres).quoteIdentifier(identifier);
}

bool schemaExists(const Database& db, const QString& name)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM information_schema.schemata WHERE schema_name = ?"),
                     {Server::schemaName(name)})
        .isValid();
}

} // namespace

QString PostgresServer::databasePlace() const
{
    return m_location.toServerName() + QLatin1Char('/');
}

bool PostgresServer::isDatabasePlace(const QString& typed) const
{
    QString name = typed;
    while (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    return name == m_location.toServerName();
}

QString PostgresServer::databaseFile(const QString&, const QString&) const
{
    return {};
}

QString PostgresServer::fileNameRefusal(const QString&) const
{
    return {};
}

QString PostgresServer::storedLocation(const QString& name, const QString&) const
{
    return databasePlace() + Server::schemaName(name);
}

bool PostgresServer::placeTaken(const Server& server, const QString& name, const QString&, const Credentials& who) const
{
    return server.databaseExists(name, who);
}

bool PostgresServer::sharePlace(const QString& name, const QString&, const QString& otherName, const QString&) const
{
    return Server::schemaName(name) == Server::schemaName(otherName);
}

bool PostgresServer::databaseExists(const Server& server, const QString& name, const Credentials& who,
                                    const QString&) const
{
    return schemaExists(server.openServer(who), name);
}

bool PostgresServer::isUnfinished(const QString&, const QString&) const
{
    return false;
}

void PostgresServer::createDatabase(const Server& server, const QString& name, const Credentials& who) const
{
    Database admin = server.openServer(who);
    admin.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext SCHEMA public"));
    admin.exec(QStringLiteral("CREATE SCHEMA ") + quoted(Server::schemaName(name)));
}

void PostgresServer::dropDatabase(const Server& server, const QString& name, const Credentials& who) const
{
    Database admin = server.openServer(who);
    admin.exec(QStringLiteral("DROP SCHEMA IF EXISTS ") + quoted(Server::schemaName(name)) + QStringLiteral(" CASCADE"));
}

bool PostgresServer::mayCreateDatabases(const Server& server, const Credentials& who) const
{
    Database admin = server.openServer(who);
    return admin.scalar(QStringLiteral("SELECT has_database_privilege(current_database(), 'CREATE')")).toBool();
}

bool PostgresServer::isDamageError(const DbError&) const
{
    // The server reports damage as a failed statement.
    return false;
}

QString PostgresServer::configure(QSqlDatabase& connection, const QString& name, const Credentials& who, bool,
                                  const QString&) const
{
    connection.setHostName(m_location.host);
    connection.setPort(m_location.port);
    connection.setDatabaseName(m_location.database);
    if (!who.osAuthentication || !who.user.isEmpty())
        connection.setUserName(who.user);
    if (!who.osAuthentication)
        connection.setPassword(who.password);
    return Server::schemaName(name);
}

void PostgresServer::prepare(const Database& db, const QString& name, const QString& attachCommon, bool mustExist) const
{
    // The system catalogue comes first (unnamed, so that new objects go to the database's
    // schema) and the session's temporary objects last: a name never resolves to an object
    // that someone put in front of the one meant.
    QString path = quoted(Server::schemaName(name));
    if (!attachCommon.isEmpty())
        path += QStringLiteral(", ") + quoted(Server::schemaName(attachCommon));
    path += QStringLiteral(", public, pg_temp");
    if (mustExist && !schemaExists(db, name))
        throw DbError(QStringLiteral("Baza de date %1 nu exista pe server.").arg(name));
    db.exec(QStringLiteral("SET search_path TO ") + path);
    db.exec(QStringLiteral("SET client_min_messages TO WARNING"));
}

} // namespace tarvix::db
