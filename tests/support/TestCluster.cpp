#include "TestCluster.h"

#include "database/DbError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace tarvix::test::cluster {

namespace {

QSqlDatabase connect(const QString& name)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(host());
    db.setPort(port());
    db.setUserName(user());
    db.setDatabaseName(QStringLiteral("postgres"));
    db.open();
    return db;
}

} // namespace

QString host() { return qEnvironmentVariable("TARVIX_PG_HOST"); }

int port()
{
    const int p = qEnvironmentVariableIntValue("TARVIX_PG_PORT");
    return p ? p : 5432;
}

QString user()
{
    const QString u = qEnvironmentVariable("TARVIX_PG_USER");
    return u.isEmpty() ? QStringLiteral("postgres") : u;
}

bool admin(const QString& sql, QString* error)
{
    const QString name = QStringLiteral("tarvix_test_admin");
    bool ok = false;
    {
        QSqlDatabase db = connect(name);
        if (db.isOpen()) {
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

AdminConnection::AdminConnection() : m_name(QStringLiteral("tarvix_test_admin_") + QUuid::createUuid().toString(QUuid::Id128))
{
    QString error;
    {
        QSqlDatabase db = connect(m_name);
        if (!db.isOpen())
            error = db.lastError().text();
    }
    if (!error.isEmpty()) {
        QSqlDatabase::removeDatabase(m_name);
        throw db::DbError(QStringLiteral("cannot reach the test cluster: ") + error);
    }
}

AdminConnection::~AdminConnection()
{
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

void AdminConnection::exec(const QString& sql) const
{
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    if (!q.exec(sql))
        throw db::DbError(QStringLiteral("%1: %2").arg(sql, q.lastError().text()));
}

bool AdminConnection::hasDatabase(const QString& name) const
{
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
    q.addBindValue(name);
    if (!q.exec())
        throw db::DbError(q.lastError().text());
    return q.next();
}

} // namespace tarvix::test::cluster
