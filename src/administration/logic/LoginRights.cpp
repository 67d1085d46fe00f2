#include "LoginRights.h"

#include "AdminText.h"
#include "LoginName.h"
#include "database/ScramVerifier.h"

#include "database/DbError.h"
#include "database/Server.h"
#include "database/TransactionGuard.h"

#include <QCryptographicHash>

namespace tarvix::admin {

namespace {

// The groups are named after the server's database: its name in lower case when it has at most
// 40 characters (as they always were named), otherwise its first 31 characters, "_" and 8
// hexadecimal digits of a digest of the whole name, so that two databases whose names differ
// only after the 40th character never share their groups.
QString groupPrefix(const db::Database& admin)
{
    const QString name = admin.handle().databaseName().toLower();
    if (name.size() <= 40)
        return name;
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex();
    return name.left(31) + QLatin1Char('_') + QString::fromLatin1(digest.left(8));
}

QString q(const db::Database& db, const QString& identifier)
{
    return db.dialect().quoteIdentifier(identifier);
}

void requirePostgres(const db::Database& admin)
{
    if (!admin.dialect().hasRoles())
        throw db::DbError(AdminText::noLogins());
}

// Relation kinds and the statement that changes their owner.
QString alterWord(const QString& kind)
{
    if (kind == QLatin1String("v"))
        return QStringLiteral("VIEW");
    if (kind == QLatin1String("m"))
        return QStringLiteral("MATERIALIZED VIEW");
    if (kind == QLatin1String("S"))
        return QStringLiteral("SEQUENCE");
    if (kind == QLatin1String("f"))
        return QStringLiteral("FOREIGN TABLE");
    return QStringLiteral("TABLE");
}

} // namespace

QString LoginRights::ownerGroup(const db::Database& admin)
{
    return groupPrefix(admin) + QStringLiteral("_db_owner");
}

QString LoginRights::readerGroup(const db::Database& admin)
{
    return groupPrefix(admin) + QStringLiteral("_db_doarcitire");
}

bool LoginRights::groupsExist(const db::Database& admin)
{
    if (!admin.dialect().hasRoles())
        return false;
    return admin.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname IN (?, ?)"),
                        {ownerGroup(admin), readerGroup(admin)}).toInt() == 2;
}

void LoginRights::ensureGroups(const db::Database& admin)
{
    for (const QString& group : {ownerGroup(admin), readerGroup(admin)}) {
        if (!admin.scalar(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {group}).isValid())
            admin.exec(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(q(admin, group)));
    }
}

QString LoginRights::passwordMismatch(const QString& login)
{
    return QStringLiteral("Utilizatorul %1 exista deja si parola nu corespunde.").arg(login);
}

bool LoginRights::createLogin(const db::Server& server, const db::Database& admin, const QString& login,
                              const QString& password)
{
    requirePostgres(admin);
    if (!LoginName::isValid(login))
        throw db::DbError(AdminText::invalidLoginName(login));
    if (login.compare(ownerGroup(admin), Qt::CaseInsensitive) == 0
        || login.compare(readerGroup(admin), Qt::CaseInsensitive) == 0)
        throw db::DbError(QStringLiteral("Numele %1 este rezervat grupurilor de drepturi ale serverului.").arg(login));

    const db::ResultSet existing = admin.query(
        QStringLiteral("SELECT rolsuper, rolcanlogin FROM pg_roles WHERE rolname = ?"), {login});
    if (existing.isEmpty()) {
        admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2").arg(q(admin, login), db::ScramVerifier::sqlLiteral(password)));
        return true;
    }
    if (existing.value(0, 0).toBool() || !existing.value(0, 1).toBool())
        throw db::DbError(QStringLiteral("Pe server exista deja rolul %1, care nu este un utilizator obisnuit: "
                                         "alegeti alt nume.").arg(login));
    // The password stays the login's own; knowing it is what allows completing its rights.
    db::Credentials who;
    who.user = login;
    who.password = password;
    try {
        server.openServer(who);
    } catch (const db::DbError&) {
        throw db::DbError(passwordMismatch(login));
    }
    return false;
}

void LoginRights::shareDatabase(const db::Database& admin, const QString& databaseName)
{
    requirePostgres(admin);
    if (!db::Server::isValidDatabaseName(databaseName))
        throw db::DbError(QStringLiteral("Numele bazei de date \"%1\" nu este valid.").arg(databaseName));
    const QString schema = db::Server::schemaName(databaseName);

    db::TransactionGuard tx(admin);
    if (!admin.scalar(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = ?"), {schema}).isValid())
        throw db::DbError(QStringLiteral("Baza de date %1 nu exista pe server.").arg(databaseName));
    ensureGroups(admin);
    const QString owner = q(admin, ownerGroup(admin));
    const QString reader = q(admin, readerGroup(admin));
    const QString s = q(admin, schema);

    // The owner group owns the schema and everything in it; sequences that belong to a
    // table's column follow their table.
    admin.exec(QStringLiteral("ALTER SCHEMA %1 OWNER TO %2").arg(s, owner));
    const db::ResultSet objects = admin.query(QStringLiteral(
        "SELECT c.relname, c.relkind FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = ? AND c.relkind IN ('r', 'p', 'v', 'm', 'S', 'f') AND c.relowner <> (SELECT oid FROM pg_roles WHERE rolname = ?) "
        "AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid "
        "AND d.deptype IN ('a', 'i')) ORDER BY c.relname"),
        {schema, ownerGroup(admin)});
    for (int i = 0; i < objects.rowCount(); ++i) {
        admin.exec(QStringLiteral("ALTER %1 %2.%3 OWNER TO %4")
                       .arg(alterWord(objects.value(i, 1).toString()), s, q(admin, objects.value(i, 0).toString()),
                            owner));
    }

    // Read-only rights: the schema, its tables and views, its sequences and its functions.
    admin.exec(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(s, reader));
    admin.exec(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2").arg(s, reader));
    admin.exec(QStringLiteral("GRANT SELECT ON ALL SEQUENCES IN SCHEMA %1 TO %2").arg(s, reader));
    admin.exec(QStringLiteral("GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %1 TO %2").arg(s, reader));
    // Objects made later by the owner group (in any schema, also one made later) or by this
    // administrator keep both groups' rights.
    admin.exec(QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 GRANT SELECT ON TABLES TO %2").arg(owner, reader));
    admin.exec(QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 GRANT SELECT ON SEQUENCES TO %2").arg(owner, reader));
    for (const QString& forRole : {QStringLiteral("FOR ROLE %1 ").arg(owner), QString()}) {
        const QString head = QStringLiteral("ALTER DEFAULT PRIVILEGES %1IN SCHEMA %2 ").arg(forRole, s);
        admin.exec(head + QStringLiteral("GRANT SELECT ON TABLES TO %1").arg(reader));
        admin.exec(head + QStringLiteral("GRANT SELECT ON SEQUENCES TO %1").arg(reader));
        if (!forRole.isEmpty())
            continue;
        admin.exec(head + QStringLiteral("GRANT ALL ON TABLES TO %1").arg(owner));
        admin.exec(head + QStringLiteral("GRANT ALL ON SEQUENCES TO %1").arg(owner));
    }
    tx.commit();
}

void LoginRights::grantDatabase(const db::Database& admin, const QString& databaseName, const QString& login,
                                bool fullRights)
{
    requirePostgres(admin);
    if (!LoginName::isValid(login))
        throw db::DbError(AdminText::invalidLoginName(login));
    db::TransactionGuard tx(admin);
    shareDatabase(admin, databaseName);
    const QString owner = q(admin, ownerGroup(admin));
    const QString reader = q(admin, readerGroup(admin));
    const QString user = q(admin, login);
    if (fullRights) {
        // Objects that the login makes as itself (outside the upgrade steps, which act as the
        // owner group) stay shared, in every schema, also in those made later.
        const QString head = QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 ").arg(user);
        admin.exec(head + QStringLiteral("GRANT ALL ON TABLES TO %1").arg(owner));
        admin.exec(head + QStringLiteral("GRANT ALL ON SEQUENCES TO %1").arg(owner));
        admin.exec(head + QStringLiteral("GRANT SELECT ON TABLES TO %1").arg(reader));
        admin.exec(head + QStringLiteral("GRANT SELECT ON SEQUENCES TO %1").arg(reader));
    }
    const bool isOwner = admin.scalar(QStringLiteral("SELECT pg_has_role(?, ?, 'MEMBER')"),
                                      {login, ownerGroup(admin)}).toBool();
    const bool isReader = admin.scalar(QStringLiteral("SELECT pg_has_role(?, ?, 'MEMBER')"),
                                       {login, readerGroup(admin)}).toBool();
    if (fullRights) {
        if (isReader)
            admin.exec(QStringLiteral("REVOKE %1 FROM %2").arg(reader, user));
        if (!isOwner)
            admin.exec(QStringLiteral("GRANT %1 TO %2").arg(owner, user));
    } else {
        if (isOwner)
            admin.exec(QStringLiteral("REVOKE %1 FROM %2").arg(owner, user));
        if (!isReader)
            admin.exec(QStringLiteral("GRANT %1 TO %2").arg(reader, user));
    }
    tx.commit();
}

} // namespace tarvix::admin
