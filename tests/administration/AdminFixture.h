#pragma once

#include "support/ShownTexts.h"
#include "database/Dialect.h"
#include "support/TestServer.h"

#include "database/DbError.h"
#include "session/AppState.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

namespace tarvix::test {

// A session on a test server: the common database, one firm, and the application state as
// the login and the firm opening leave it (the server's administrator as the login).
struct AdminSession {
    db::Database common;
    db::Database firm;
    QString firmName = QStringLiteral("Firma_Test");

    explicit AdminSession(TestServer& ts)
    {
        std::tie(common, firm) = ts.createCommonAndFirm(firmName);
        common.exec(QStringLiteral("INSERT INTO Firme (Cod_Fiscal, Nume_Firma, DataBaseName, MultiFirma) VALUES (?, ?, ?, 0)"),
                    {QStringLiteral("RO100"), QStringLiteral("Firma Test SRL"), firmName});
        AppState& s = AppState::instance();
        s.SqlServerName = ts.server().location().toServerName();
        s.CommonDatabaseName = QStringLiteral("ComunTarv");
        s.FirmDatabaseName = firmName;
        s.FirmDatabaseFile.clear();
        s.CommonConnection = common;
        s.FirmConnection = firm;
        s.CurrentFirmFiscalCode = QStringLiteral("RO100");
        s.UseWindowsSecurity = !ts.server().dialect().hasRoles();
        s.SessionOsSecurity = s.UseWindowsSecurity;
        s.LoginUserName = ts.credentials().user;
        s.LoginPassword = ts.credentials().password;
    }
};

// The credentials of a login and its password.
inline db::Credentials as(const QString& login, const QString& password)
{
    db::Credentials c;
    c.user = login;
    c.password = password;
    return c;
}

// The SQLSTATE of a statement the server refused; empty when it ran.
inline QString refusal(const db::Database& d, const QString& sql)
{
    try {
        d.exec(sql);
    } catch (const db::DbError& e) {
        return e.nativeCode().isEmpty() ? QStringLiteral("?") : e.nativeCode();
    }
    return {};
}

inline bool isSuperuser(const db::Database& admin, const QString& role)
{
    return admin.scalar(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = ?"), {role}).toBool();
}

// A name no other test run uses.
inline QString uniqueName(const QString& prefix)
{
    return prefix + QUuid::createUuid().toString(QUuid::Id128).left(10);
}

// Drops the PostgreSQL roles a test made, after its test database is gone (declare it before
// the TestServer so that it outlives it).
struct RoleCleanup {
    QStringList roles;
    ~RoleCleanup()
    {
        if (roles.isEmpty())
            return;
        const QString name = QStringLiteral("tarvix_role_cleanup");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(qEnvironmentVariable("TARVIX_PG_HOST"));
            db.setPort(qEnvironmentVariableIntValue("TARVIX_PG_PORT"));
            db.setUserName(qEnvironmentVariable("TARVIX_PG_USER"));
            db.setDatabaseName(QStringLiteral("postgres"));
            if (db.open()) {
                QSqlQuery q(db);
                for (const QString& role : roles)
                    q.exec(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(role));
            }
        }
        QSqlDatabase::removeDatabase(name);
    }
};

} // namespace tarvix::test
