#include "TestServer.h"

#include "database/DbError.h"
#include "database/Dialect.h"
#include "database/SchemaInstaller.h"
#include "support/SchemaTemplates.h"
#include "support/TestCluster.h"

#include <QCoreApplication>
#include <QFile>
#include <QUuid>

namespace tarvix::test {

namespace {

const QString commonName = QStringLiteral("ComunTarv");

} // namespace

QString TestServer::engineName(db::Engine engine)
{
    return engine == db::Engine::Sqlite ? QStringLiteral("sqlite") : QStringLiteral("postgres");
}

bool TestServer::available(db::Engine engine)
{
    if (engine == db::Engine::Sqlite)
        return true;
    static const bool reachable = !cluster::host().isEmpty() && cluster::admin(QStringLiteral("SELECT 1"));
    return reachable;
}

TestServer::TestServer(db::Engine engine) : m_engine(engine)
{
    db::ServerLocation loc;
    loc.engine = engine;
    if (engine == db::Engine::Sqlite) {
        m_dir = std::make_unique<QTemporaryDir>();
        loc.folder = m_dir->path();
        m_credentials = db::Credentials::os();
    } else {
        m_pgDatabase = QStringLiteral("tarvix_t_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        loc.host = cluster::host();
        loc.port = cluster::port();
        loc.database = m_pgDatabase;
        m_credentials.user = cluster::user();
    }
    m_server = std::make_unique<db::Server>(loc);
}

TestServer::~TestServer()
{
    // Also when only a child process of the test made it.
    if (m_engine == db::Engine::Postgres)
        cluster::admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgDatabase));
}

const db::Server& TestServer::server() const
{
    makePgDatabase();
    return *m_server;
}

bool TestServer::makePgDatabase(const QString& templateName) const
{
    if (m_engine != db::Engine::Postgres || m_pgMade)
        return false;
    QString sql = QStringLiteral("CREATE DATABASE ") + m_pgDatabase;
    // A copy of the template's files: the default strategy writes every page of the copy to
    // the write-ahead log, five times as slow for a template of a few megabytes, and a test makes
    // a database for nearly every row of its tables.
    if (!templateName.isEmpty())
        sql += QStringLiteral(" TEMPLATE ") + templateName + QStringLiteral(" STRATEGY FILE_COPY");
    QString error;
    const bool made = cluster::admin(sql, &error);
    m_pgMade = true;
    // A child process of the test (runInChild) that made it has made it for this server too.
    if (!made && !cluster::AdminConnection().hasDatabase(m_pgDatabase))
        throw db::DbError(QStringLiteral("cannot create test database: ") + error);
    return made;
}

bool TestServer::copySqlite(const QString& name, db::SchemaKind kind)
{
    if (m_engine != db::Engine::Sqlite || !templates::enabled() || !db::Server::isValidDatabaseName(name))
        return false;
    const QString file = m_server->sqliteFile(name);
    if (QFile::exists(file))
        return false; // installed step by step below, which reports the name taken
    if (!QFile::copy(templates::sqliteFile(kind), file))
        throw db::DbError(QStringLiteral("cannot copy the template database to ") + file);
    return true;
}

db::Database TestServer::createCommon()
{
    if (copySqlite(commonName, db::SchemaKind::Common)
        || (templates::enabled() && makePgDatabase(templates::postgresTemplate(false))))
        return m_server->openCommon(m_credentials);
    makePgDatabase();
    m_server->createDatabase(commonName, m_credentials);
    db::Database common = m_server->openCommon(m_credentials);
    db::SchemaInstaller::upgrade(common, db::SchemaKind::Common);
    return common;
}

db::Database TestServer::createFirm(const QString& firmName)
{
    if (copySqlite(firmName, db::SchemaKind::Firm))
        return m_server->openFirm(firmName, m_credentials);
    makePgDatabase();
    m_server->createDatabase(firmName, m_credentials);
    db::Database firm = m_server->openFirm(firmName, m_credentials);
    db::SchemaInstaller::upgrade(firm, db::SchemaKind::Firm);
    return firm;
}

std::pair<db::Database, db::Database> TestServer::createCommonAndFirm(const QString& firmName)
{
    if (m_engine == db::Engine::Postgres && templates::enabled() && makePgDatabase(templates::postgresTemplate(true))) {
        if (!db::Server::isValidDatabaseName(firmName))
            throw db::DbError(QStringLiteral("invalid firm name ") + firmName);
        const db::Dialect& d = db::Dialect::of(db::Engine::Postgres);
        m_server->openServer(m_credentials)
            .exec(QStringLiteral("ALTER SCHEMA %1 RENAME TO %2")
                      .arg(d.quoteIdentifier(templates::firmSchema()), d.quoteIdentifier(db::Server::schemaName(firmName))));
        return {m_server->openCommon(m_credentials), m_server->openFirm(firmName, m_credentials)};
    }
    db::Database common = createCommon();
    return {common, createFirm(firmName)};
}

void addEngineRows()
{
    QTest::addColumn<db::Engine>("engine");
    QTest::newRow("sqlite") << db::Engine::Sqlite;
    QTest::newRow("postgres") << db::Engine::Postgres;
}

bool allEnginesRequired()
{
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

} // namespace tarvix::test
