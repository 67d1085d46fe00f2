#include "Server.h"
#include "database/EngineDialect.h"
#include "database/Dialect.h"

#include "DbError.h"
#include "PostgresServer.h"
#include "SqliteServer.h"
#include "WriteTurns.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlError>

namespace tarvix::db {

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("tarvix_%1").arg(counter.fetchAndAddRelaxed(1));
}

void requireValidName(const QString& name)
{
    if (!Server::isValidDatabaseName(name))
        throw DbError(QStringLiteral("Numele bazei de date \"%1\" nu este valid: folositi doar litere, cifre si \"_\" "
                                     "(cel mult 63 de caractere).").arg(name));
}

std::shared_ptr<const ServerEngine> engineAt(const ServerLocation& location)
{
    if (location.engine == Engine::Sqlite)
        return std::make_shared<SqliteServer>(location.folder);
    return std::make_shared<PostgresServer>(location);
}

} // namespace

Server::Server(ServerLocation location)
    : m_location(std::move(location))
    , m_engine(engineAt(m_location))
{
}

const Dialect& Server::dialect() const
{
    return Dialect::of(m_location.engine);
}

bool Server::isValidDatabaseName(const QString& name)
{
    static const QRegularExpression rule(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return rule.match(name).hasMatch();
}

QString Server::sqliteFile(const QString& name) const
{
    return SqliteServer::fileIn(m_location.folder, name);
}

QString Server::databasePlace() const
{
    return m_engine->databasePlace();
}

bool Server::isDatabasePlace(const QString& typed) const
{
    const QString place = typed.trimmed();
    return place.isEmpty() || m_engine->isDatabasePlace(place);
}

QString Server::databaseFile(const QString& name, const QString& fileName) const
{
    return m_engine->databaseFile(name, fileName);
}

QString Server::fileNameRefusal(const QString& fileName) const
{
    return m_engine->fileNameRefusal(fileName);
}

QString Server::storedLocation(const QString& name, const QString& fileName) const
{
    return m_engine->storedLocation(name, fileName);
}

bool Server::placeTaken(const QString& name, const QString& fileName, const Credentials& who) const
{
    return m_engine->placeTaken(*this, name, fileName, who);
}

bool Server::sharePlace(const QString& name, const QString& fileName, const QString& otherName,
                        const QString& otherFileName) const
{
    return m_engine->sharePlace(name, fileName, otherName, otherFileName);
}

Database Server::open(const QString& name, const QString& attachCommon, const Credentials& who, bool mustExist,
                      const QString& fileOverride) const
{
    requireValidName(name);
    if (!attachCommon.isEmpty())
        requireValidName(attachCommon);

    auto impl = std::make_shared<Database::Impl>();
    impl->connectionName = nextConnectionName();
    impl->engine = m_location.engine;
    impl->databaseName = name;

    QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(EngineDialect::of(m_location.engine).qtDriver()), impl->connectionName);
    // Numbers are read at high precision: PostgreSQL's driver then hands NUMERIC over as its text,
    // which DriverValues reads as a Decimal, never through a double (SQLite's REAL stays a double).
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    impl->storageName = m_engine->configure(db, name, who, mustExist, fileOverride);
    if (const QString turns = m_engine->writeTurnsFile(); !turns.isEmpty())
        impl->writeTurns = std::make_shared<WriteTurns>(turns);
    if (!db.open()) {
        const QSqlError err = db.lastError();
        Database closer(impl); // removes the connection
        throw DbError::fromDriver(m_location.engine, err);
    }
    Database result(impl);
    m_engine->prepare(result, name, attachCommon, mustExist);
    result.setLockWait(Database::kLockWaitSeconds);
    return result;
}

Database Server::openCommon(const Credentials& who, const QString& commonName) const
{
    return open(commonName, QString(), who, true);
}

Database Server::openFirm(const QString& firmName, const Credentials& who, const QString& commonName,
                          const QString& storedFile) const
{
    return open(firmName, commonName, who, true, databaseFile(firmName, storedFile));
}

Database Server::openServer(const Credentials& who) const
{
    if (!dialect().hasRoles())
        throw DbError(QStringLiteral("Serverul incorporat (SQLite) nu are utilizatori."));
    return open(QStringLiteral("public"), QString(), who, false);
}

bool Server::databaseExists(const QString& name, const Credentials& who, const QString& fileName) const
{
    return isValidDatabaseName(name) && m_engine->databaseExists(*this, name, who, fileName);
}

bool Server::isUnfinished(const QString& name, const QString& fileName) const
{
    return isValidDatabaseName(name) && m_engine->isUnfinished(name, fileName);
}

void Server::createDatabase(const QString& name, const Credentials& who) const
{
    requireValidName(name);
    if (databaseExists(name, who))
        throw DbError(QStringLiteral("Baza de date %1 exista deja pe server.").arg(name));
    m_engine->createDatabase(*this, name, who);
}

void Server::dropDatabase(const QString& name, const Credentials& who) const
{
    requireValidName(name);
    m_engine->dropDatabase(*this, name, who);
}

bool Server::mayCreateDatabases(const Credentials& who) const
{
    return m_engine->mayCreateDatabases(*this, who);
}

bool Server::isDamageError(const DbError& error) const
{
    return m_engine->isDamageError(error);
}

void Server::removeLeftovers() const
{
    m_engine->removeLeftovers();
}

bool Server::isServerOwnName(const QString& name)
{
    const QString folded = name.trimmed().toCaseFolded();
    return folded == u"public" || folded == u"information_schema" || folded.startsWith(QStringLiteral("pg_"));
}

} // namespace tarvix::db
