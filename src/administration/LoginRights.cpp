/*
 * Manages PostgreSQL logins and their rights through two group roles, one that owns the shared
 * schemas and one that only reads them. A program database is a schema here: shareDatabase() hands
 * it to the groups, and grantDatabase() then makes a login a member of one group and removes it
 * from the other. createLogin() makes the role itself and has to come before grantDatabase(),
 * which needs an existing role. The changes of each run under a transaction guard, so they are
 * committed only when the last statement has passed.
 */
#include "LoginRights.h"

#include "AdminText.h"
#include "LoginName.h"
#include "ScramVerifier.h"

#include "database/DbError.h"
#include "database/Server.h"
#include "database/TransactionGuard.h"

namespace tarvix::admin {

namespace {

// Roles belong to the whole server, so the database name keeps the groups of different common
// databases apart: "Firme" gives firme_db_owner and firme_db_doarcitire. With 40 characters at
// most, the longer suffix of 14 makes 54, within PostgreSQL's usual limit of 63 bytes for plain
// ASCII names.
QString groupPrefix(const db::Database& admin)
{
    return admin.handle().databaseName().toLower().left(40);
}

// Role and schema names cannot be bound as statement parameters, so they enter the statement text
// quoted.
QString q(const db::Database& db, const QString& identifier)
{
    return db.dialect().quoteIdentifier(identifier);
}

void requirePostgres(const db::Database& admin)
{
    if (admin.engine() != db::Engine::Postgres)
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
    // Ordinary ('r') and partitioned ('p') tables both end here; shareDatabase() selects no other
    // kinds beyond those named above.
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

// Both groups must be there; a single one counts as not existing. Other engines give false instead
// of the exception thrown by the methods that change rights.
bool LoginRights::groupsExist(const db::Database& admin)
{
    if (admin.engine() != db::Engine::Postgres)
        return false;
    return admin.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname IN (?, ?)"),
                        {ownerGroup(admin), readerGroup(admin)}).toInt() == 2;
}

// CREATE ROLE has no IF NOT EXISTS, hence the lookup first. An existing group is kept with its
// members, so this can be called again.
void LoginRights::ensureGroups(const db::Database& admin)
{
    for (const QString& group : {ownerGroup(admin), readerGroup(admin)}) {
        if (!admin.scalar(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {group}).isValid())
            admin.exec(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(q(admin, group)));
    }
}

void LoginRights::createLogin(const db::Database& admin, const QString& login, const QString& password)
{
    requirePostgres(admin);
    if (!LoginName::isValid(login))
        throw db::DbError(AdminText::invalidLoginName(login));
    // Compared without regard to case, so that a login cannot differ from a group's name in
    // capitals alone.
    if (login.compare(ownerGroup(admin), Qt::CaseInsensitive) == 0
        || login.compare(readerGroup(admin), Qt::CaseInsensitive) == 0)
        throw db::DbError(QStringLiteral("Numele %1 este rezervat grupurilor de drepturi ale serverului.").arg(login));

    db::TransactionGuard tx(admin);
    const db::ResultSet existing = admin.query(
        QStringLiteral("SELECT rolsuper, rolcanlogin FROM pg_roles WHERE rolname = ?"), {login});
    if (existing.isEmpty()) {
        admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2").arg(q(admin, login), ScramVerifier::sqlLiteral(password)));
    } else {
        // Only a role that can log in and is not a superuser may be taken over. A superuser such
        // as postgres, or a group made with NOLOGIN, is refused before its password could be
        // changed.
        if (existing.value(0, 0).toBool() || !existing.value(0, 1).toBool())
            throw db::DbError(QStringLiteral("Pe server exista deja rolul %1, care nu este un utilizator obisnuit: "
                                             "alegeti alt nume.").arg(login));
        // An ordinary login that exists already gets the new password, which lets a creation be
        // run again for the same name.
        admin.exec(QStringLiteral("ALTER ROLE %1 WITH LOGIN PASSWORD %2").arg(q(admin, login), ScramVerifier::sqlLiteral(password)));
    }
    tx.commit();
}

// Can be repeated on a schema already shared: existing groups are kept and relations the owner
// group already owns are skipped. grantDatabase() calls it inside its own guard, so two guards are
// then open on one connection.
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
    // The dependency types 'a' and 'i' mark sequences tied to a serial or identity column.
    // PostgreSQL refuses to change their owner directly, so they have to be left out.
    const db::ResultSet objects = admin.query(QStringLiteral(
        "SELECT c.relname, c.relkind FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = ? AND c.relkind IN ('r', 'p', 'v', 'm', 'S', 'f') AND c.relowner <> (SELECT oid FROM pg_roles WHERE rolname = ?) "
        "AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid "
        "AND d.deptype IN ('a', 'i')) ORDER BY c.relname"),
        {schema, ownerGroup(admin)});
    for (int i = 0; i < objects.rowCount(); ++i) {
        // The four values are filled in by one arg() call, so a name that itself contains "%1" is
        // not substituted again.
        admin.exec(QStringLiteral("ALTER %1 %2.%3 OWNER TO %4")
                       .arg(alterWord(objects.value(i, 1).toString()), s, q(admin, objects.value(i, 0).toString()),
                            owner));
    }

    // Read-only rights: the schema, its tables and views, its sequences and its functions.
    admin.exec(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(s, reader));
    // These grants reach only the objects that exist now, and ALL TABLES includes views; later
    // objects depend on the default privileges below.
    admin.exec(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2").arg(s, reader));
    admin.exec(QStringLiteral("GRANT SELECT ON ALL SEQUENCES IN SCHEMA %1 TO %2").arg(s, reader));
    admin.exec(QStringLiteral("GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %1 TO %2").arg(s, reader));
    // Objects made later by the owner group or by this administrator keep both groups' rights.
    for (const QString& forRole : {QStringLiteral("FOR ROLE %1 ").arg(owner), QString()}) {
        // The first pass gives "ALTER DEFAULT PRIVILEGES FOR ROLE owner IN SCHEMA s"; the second
        // has no FOR ROLE, which means the role that runs the statement, here the administrator.
        const QString head = QStringLiteral("ALTER DEFAULT PRIVILEGES %1IN SCHEMA %2 ").arg(forRole, s);
        admin.exec(head + QStringLiteral("GRANT SELECT ON TABLES TO %1").arg(reader));
        admin.exec(head + QStringLiteral("GRANT SELECT ON SEQUENCES TO %1").arg(reader));
        // The owner group needs no grant on objects it makes itself, as an owner already has full
        // rights on them.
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
    // Comes first because it makes the groups: pg_has_role() below fails for a role that does not
    // exist.
    shareDatabase(admin, databaseName);
    const QString owner = q(admin, ownerGroup(admin));
    const QString reader = q(admin, readerGroup(admin));
    const QString user = q(admin, login);
    if (fullRights) {
        // Tables that the login itself makes (an upgrade step run under it) stay shared.
        const QString head = QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 IN SCHEMA %2 ")
                                 .arg(user, q(admin, db::Server::schemaName(databaseName)));
        admin.exec(head + QStringLiteral("GRANT ALL ON TABLES TO %1").arg(owner));
        admin.exec(head + QStringLiteral("GRANT ALL ON SEQUENCES TO %1").arg(owner));
        admin.exec(head + QStringLiteral("GRANT SELECT ON TABLES TO %1").arg(reader));
        admin.exec(head + QStringLiteral("GRANT SELECT ON SEQUENCES TO %1").arg(reader));
    }
    // Both memberships are read before either is changed, so that only the needed statements run.
    // A login going from full to read-only rights has isOwner true and isReader false: it loses
    // the owner group, then joins the reader group. Membership is not tied to one schema; it opens
    // each schema shared with that group.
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
