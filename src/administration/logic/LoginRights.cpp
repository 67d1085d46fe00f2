#include "LoginRights.h"

#include "AdminText.h"
#include "LoginName.h"
#include "database/ScramVerifier.h"

#include "database/DbError.h"
#include "database/Server.h"
#include "database/ServerGroups.h"
#include "database/TransactionGuard.h"

namespace tarvix::admin {

namespace {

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

bool isMember(const db::Database& admin, const QString& login, const QString& group)
{
    return admin.scalar(QStringLiteral("SELECT pg_has_role(?, ?, 'MEMBER')"), {login, group}).toBool();
}

// What every role has on the server's database without being given it (PUBLIC), down to what
// the program needs: connecting and reading the catalogue. No temporary objects (a temporary
// function or table is code and data of one's own), no large objects (PostgreSQL has no right
// to create them: the functions that make one are taken from PUBLIC in this database, the
// client's lo_import included, which calls lo_creat), nothing created in the schema public
// (where the case-insensitive text type lives), no schema of one's own.
void narrowPublic(const db::Database& admin)
{
    const QString database = q(admin, admin.handle().databaseName());
    admin.exec(QStringLiteral("REVOKE TEMPORARY, CREATE ON DATABASE %1 FROM PUBLIC").arg(database));
    admin.exec(QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"));
    admin.exec(QStringLiteral("REVOKE EXECUTE ON FUNCTION pg_catalog.lo_creat(integer), pg_catalog.lo_create(oid), "
                              "pg_catalog.lo_from_bytea(oid, bytea), pg_catalog.lo_import(text), "
                              "pg_catalog.lo_import(text, oid) FROM PUBLIC"));
}

} // namespace

QString LoginRights::ownerGroup(const db::Database& admin)
{
    return db::ServerGroups::owner(admin);
}

QString LoginRights::writerGroup(const db::Database& admin)
{
    return db::ServerGroups::writer(admin);
}

QString LoginRights::readerGroup(const db::Database& admin)
{
    return db::ServerGroups::reader(admin);
}

bool LoginRights::groupsExist(const db::Database& admin)
{
    if (!admin.dialect().hasRoles())
        return false;
    return admin.scalar(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname IN (?, ?, ?)"),
                        {ownerGroup(admin), writerGroup(admin), readerGroup(admin)}).isValid();
}

void LoginRights::ensureGroups(const db::Database& admin)
{
    for (const QString& group : {ownerGroup(admin), writerGroup(admin), readerGroup(admin)}) {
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
        || login.compare(writerGroup(admin), Qt::CaseInsensitive) == 0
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
    narrowPublic(admin);
    const QString ownerName = ownerGroup(admin);
    const QString owner = q(admin, ownerName);
    const QString writer = q(admin, writerGroup(admin));
    const QString reader = q(admin, readerGroup(admin));
    const QString s = q(admin, schema);

    // The owner group owns the schema and everything in it: relations (sequences that belong
    // to a table's column follow their table) and functions (those of an extension stay).
    admin.exec(QStringLiteral("ALTER SCHEMA %1 OWNER TO %2").arg(s, owner));
    const db::ResultSet objects = admin.query(QStringLiteral(
        "SELECT c.relname, c.relkind FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = ? AND c.relkind IN ('r', 'p', 'v', 'm', 'S', 'f') AND c.relowner <> (SELECT oid FROM pg_roles WHERE rolname = ?) "
        "AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid "
        "AND d.deptype IN ('a', 'i')) ORDER BY c.relname"),
        {schema, ownerName});
    for (int i = 0; i < objects.rowCount(); ++i) {
        admin.exec(QStringLiteral("ALTER %1 %2.%3 OWNER TO %4")
                       .arg(alterWord(objects.value(i, 1).toString()), s, q(admin, objects.value(i, 0).toString()),
                            owner));
    }
    const db::ResultSet routines = admin.query(QStringLiteral(
        "SELECT p.proname, pg_get_function_identity_arguments(p.oid) FROM pg_proc p JOIN pg_namespace n "
        "ON n.oid = p.pronamespace WHERE n.nspname = ? AND p.prokind IN ('f', 'p') "
        "AND p.proowner <> (SELECT oid FROM pg_roles WHERE rolname = ?) "
        "AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid "
        "AND d.deptype = 'e') ORDER BY 1, 2"),
        {schema, ownerName});
    for (int i = 0; i < routines.rowCount(); ++i) {
        admin.exec(QStringLiteral("ALTER ROUTINE %1.%2(%3) OWNER TO %4")
                       .arg(s, q(admin, routines.value(i, 0).toString()), routines.value(i, 1).toString(), owner));
    }

    // The groups' rights: the data, never the right to create, to put a trigger on a table, to
    // empty it or to reference it. Functions keep PostgreSQL's EXECUTE for everyone.
    admin.exec(QStringLiteral("REVOKE ALL ON SCHEMA %1 FROM PUBLIC").arg(s));
    admin.exec(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2, %3").arg(s, writer, reader));
    admin.exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO %2").arg(s, writer));
    admin.exec(QStringLiteral("GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA %1 TO %2").arg(s, writer));
    admin.exec(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2").arg(s, reader));
    admin.exec(QStringLiteral("GRANT SELECT ON ALL SEQUENCES IN SCHEMA %1 TO %2").arg(s, reader));
    // Objects made later by the owner group (the schema steps, in any schema, also one made
    // later) or, in this schema, by the administrator itself get the same rights.
    for (const QString& head : {QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 ").arg(owner),
                                QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA %1 ").arg(s)}) {
        admin.exec(head + QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO %1").arg(writer));
        admin.exec(head + QStringLiteral("GRANT USAGE, SELECT ON SEQUENCES TO %1").arg(writer));
        admin.exec(head + QStringLiteral("GRANT SELECT ON TABLES TO %1").arg(reader));
        admin.exec(head + QStringLiteral("GRANT SELECT ON SEQUENCES TO %1").arg(reader));
    }
    admin.exec(QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA %1 GRANT ALL ON TABLES TO %2").arg(s, owner));
    admin.exec(QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA %1 GRANT ALL ON SEQUENCES TO %2").arg(s, owner));

    // Logins that an earlier version made members of the owner group (full rights meant
    // ownership then) keep their full rights as writers and lose the ownership.
    const db::ResultSet members = admin.query(QStringLiteral(
        "SELECT m.rolname, m.rolcanlogin AND NOT m.rolsuper FROM pg_auth_members a JOIN pg_roles m ON m.oid = a.member "
        "WHERE a.roleid = (SELECT oid FROM pg_roles WHERE rolname = ?) ORDER BY 1"),
        {ownerName});
    for (int i = 0; i < members.rowCount(); ++i) {
        const QString member = q(admin, members.value(i, 0).toString());
        admin.exec(QStringLiteral("REVOKE %1 FROM %2").arg(owner, member));
        if (members.value(i, 1).toBool())
            admin.exec(QStringLiteral("GRANT %1 TO %2").arg(writer, member));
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
    const QString user = q(admin, login);
    // Exactly one group: the writers for full rights, the readers otherwise.
    const QString wanted = fullRights ? writerGroup(admin) : readerGroup(admin);
    for (const QString& group : {ownerGroup(admin), writerGroup(admin), readerGroup(admin)}) {
        const bool member = isMember(admin, login, group);
        if (group == wanted && !member)
            admin.exec(QStringLiteral("GRANT %1 TO %2").arg(q(admin, group), user));
        else if (group != wanted && member)
            admin.exec(QStringLiteral("REVOKE %1 FROM %2").arg(q(admin, group), user));
    }
    tx.commit();
}

} // namespace tarvix::admin
