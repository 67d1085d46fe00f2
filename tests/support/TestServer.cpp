#include "TestServer.h"

#include "database/DbError.h"
#include "database/SchemaInstaller.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace tarvix::test {

namespace {

QString pgHost() { return qEnvironmentVariable("TARVIX_PG_HOST"); }
int pgPort() { return qEnvironmentVariableIntValue("TARVIX_PG_PORT") ? qEnvironmentVariableIntValue("TARVIX_PG_PORT") : 5432; }
QString pgUser()
{
    const QString u = qEnvironmentVariable("TARVIX_PG_USER");
    return u.isEmpty() ? QStringLiteral("postgres") : u;
}

// Runs one statement on the cluster's maintenance database.
bool pgAdmin(const QString& sql, QString* error = nullptr)
{
    const QString name = QStringLiteral("tarvix_test_admin");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(pgHost());
        db.setPort(pgPort());
        db.setUserName(pgUser());
        db.setDatabaseName(QStringLiteral("postgres"));
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(sql);
            if (!ok && error)
                *error = q.lastError().text();
            db.close();
        } else if (error) {
            *error = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace

QString TestServer::engineName(db::Engine engine)
{
    return engine == db::Engine::Sqlite ? QStringLiteral("sqlite") : QStringLiteral("postgres");
}

bool TestServer::available(db::Engine engine)
{
    if (engine == db::Engine::Sqlite)
        return true;
    static const bool reachable = !pgHost().isEmpty() && pgAdmin(QStringLiteral("SELECT 1"));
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
        QString error;
        if (!pgAdmin(QStringLiteral("CREATE DATABASE ") + m_pgDatabase, &error))
            throw db::DbError(QStringLiteral("cannot create test database: ") + error);
        loc.host = pgHost();
        loc.port = pgPort();
        loc.database = m_pgDatabase;
        m_credentials.user = pgUser();
    }
    m_server = std::make_unique<db::Server>(loc);
}

TestServer::~TestServer()
{
    if (!m_pgDatabase.isEmpty())
        pgAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgDatabase));
}

db::Database TestServer::createCommon()
{
    m_server->createDatabase(QStringLiteral("ComunTarv"), m_credentials);
    db::Database common = m_server->openCommon(m_credentials);
    db::SchemaInstaller::upgrade(common, db::SchemaKind::Common);
    return common;
}

db::Database TestServer::createFirm(const QString& firmName)
{
    m_server->createDatabase(firmName, m_credentials);
    db::Database firm = m_server->openFirm(firmName, m_credentials);
    db::SchemaInstaller::upgrade(firm, db::SchemaKind::Firm);
    return firm;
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
