/*
 * Reads roles and memberships from PostgreSQL's catalogue and changes them, and the rights on
 * schemas, with statements built as text. Values in the catalogue queries are bound, while names
 * in the statements that change something are quoted into the text. The methods keep no state
 * between calls: all they share is the connection passed in. The groups have to exist before
 * giveSchema and grantSchemaRights name them, and grantSchemaRights covers existing objects as
 * well as the defaults for later ones.
 */
#include "ServerRoles.h"

#include "Dialect.h"
#include "ResultSet.h"
#include "ScramVerifier.h"

namespace tarvix::db {

namespace {

QString quotedRole(const Database& db, const QString& identifier)
{
    // Used for schema, table, routine and database names as well as roles: PostgreSQL takes no
    // bound parameter where a statement expects an identifier. Quoting also keeps upper case
    // letters, which an unquoted name would lose.
    return db.dialect().quoteIdentifier(identifier);
}

// Relation kinds and the statement that changes their owner.
QString alterWord(const QString& kind)
{
    // The letters are pg_class.relkind values. Plain ('r') and partitioned ('p') tables both reach
    // the last return, as ALTER TABLE serves the two.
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

std::optional<ServerRoles::Role> ServerRoles::find(const Database& admin, const QString& role)
{
    const ResultSet rs = admin.query(
        QStringLiteral("SELECT rolsuper, rolcanlogin FROM pg_roles WHERE rolname = ?"), {role});
    // No value means that the role is unknown, which differs from a Role with both flags false:
    // that one exists and is a plain group.
    if (rs.isEmpty())
        return std::nullopt;
    return Role{rs.value(0, 0).toBool(), rs.value(0, 1).toBool()};
}

bool ServerRoles::exists(const Database& admin, const QString& role)
{
    // The selected 1 only shows that a row was found; without a row the result is not valid.
    return admin.scalar(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {role}).isValid();
}

bool ServerRoles::anyExists(const Database& admin, const QStringList& roles)
{
    for (const QString& role : roles) {
        if (exists(admin, role))
            return true;
    }
    return false;
}

void ServerRoles::createGroup(const Database& admin, const QString& group)
{
    admin.exec(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(quotedRole(admin, group)));
}

void ServerRoles::createLogin(const Database& admin, const QString& login, const QString& password)
{
    // CREATE ROLE accepts no bound parameters, so the password goes in as a finished SQL literal.
    // Both places are filled by one arg call: with two chained calls, a "%2" inside the login's
    // name would be replaced too.
    admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2")
                   .arg(quotedRole(admin, login), ScramVerifier::sqlLiteral(password)));
}

void ServerRoles::setPassword(const Database& own, const QString& login, const QString& password)
{
    // Needs no administrator, because PostgreSQL lets a role change its own password.
    own.exec(QStringLiteral("ALTER ROLE %1 PASSWORD %2")
                 .arg(quotedRole(own, login), ScramVerifier::sqlLiteral(password)));
}

bool ServerRoles::isMember(const Database& admin, const QString& login, const QString& group)
{
    // Counts membership held through another group too, and is true for a superuser whatever was
    // granted, so it can differ from membersOf, which lists direct grants. PostgreSQL raises an
    // error when either role is missing.
    return admin.scalar(QStringLiteral("SELECT pg_has_role(?, ?, 'MEMBER')"), {login, group}).toBool();
}

void ServerRoles::grantMembership(const Database& admin, const QString& group, const QString& login)
{
    // The group comes first here and in revokeMembership, but second in isMember; all are plain
    // strings, so the compiler does not notice a swap.
    admin.exec(QStringLiteral("GRANT %1 TO %2").arg(quotedRole(admin, group), quotedRole(admin, login)));
}

void ServerRoles::revokeMembership(const Database& admin, const QString& group, const QString& login)
{
    admin.exec(QStringLiteral("REVOKE %1 FROM %2").arg(quotedRole(admin, group), quotedRole(admin, login)));
}

QList<ServerRoles::Member> ServerRoles::membersOf(const Database& admin, const QString& group)
{
    // An unknown group makes the inner SELECT give NULL, which matches no row, so the list is
    // empty and no error is raised.
    const ResultSet rs = admin.query(QStringLiteral(
        "SELECT m.rolname, m.rolcanlogin AND NOT m.rolsuper FROM pg_auth_members a JOIN pg_roles m ON m.oid = a.member "
        "WHERE a.roleid = (SELECT oid FROM pg_roles WHERE rolname = ?) ORDER BY 1"),
        {group});
    QList<Member> members;
    for (int i = 0; i < rs.rowCount(); ++i)
        members.append(Member{rs.value(i, 0).toString(), rs.value(i, 1).toBool()});
    return members;
}

bool ServerRoles::schemaExists(const Database& admin, const QString& schema)
{
    return admin.scalar(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = ?"), {schema}).isValid();
}

// No temporary objects (a temporary function or table is code and data of one's own), no
// large objects (PostgreSQL has no right to create them: the functions that make one are taken
// from PUBLIC in this database, the client's lo_import included, which calls lo_creat), nothing
// created in the schema public (where the case-insensitive text type lives), no schema of one's
// own.
void ServerRoles::narrowPublic(const Database& admin)
{
    const QString database = quotedRole(admin, admin.handle().databaseName());
    // PUBLIC keeps CONNECT, so logins can still open the database.
    admin.exec(QStringLiteral("REVOKE TEMPORARY, CREATE ON DATABASE %1 FROM PUBLIC").arg(database));
    admin.exec(QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"));
    admin.exec(QStringLiteral("REVOKE EXECUTE ON FUNCTION pg_catalog.lo_creat(integer), pg_catalog.lo_create(oid), "
                              "pg_catalog.lo_from_bytea(oid, bytea), pg_catalog.lo_import(text), "
                              "pg_catalog.lo_import(text, oid) FROM PUBLIC"));
}

void ServerRoles::giveSchema(const Database& admin, const QString& schema, const QString& owner)
{
    const QString s = quotedRole(admin, schema);
    const QString o = quotedRole(admin, owner);
    admin.exec(QStringLiteral("ALTER SCHEMA %1 OWNER TO %2").arg(s, o));
    // Relations the owner already has are left out, so a repeated call alters only what is new.
    // Sequences tied to a column (deptype 'a' for serial, 'i' for identity) are left out because
    // PostgreSQL refuses to change their owner apart from the table's.
    const ResultSet objects = admin.query(QStringLiteral(
        "SELECT c.relname, c.relkind FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = ? AND c.relkind IN ('r', 'p', 'v', 'm', 'S', 'f') AND c.relowner <> (SELECT oid FROM pg_roles WHERE rolname = ?) "
        "AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid "
        "AND d.deptype IN ('a', 'i')) ORDER BY c.relname"),
        {schema, owner});
    for (int i = 0; i < objects.rowCount(); ++i) {
        admin.exec(QStringLiteral("ALTER %1 %2.%3 OWNER TO %4")
                       .arg(alterWord(objects.value(i, 1).toString()), s,
                            quotedRole(admin, objects.value(i, 0).toString()), o));
    }
    // Only functions and procedures are taken; aggregates and window functions have another
    // prokind. Deptype 'e' marks a routine that belongs to an extension.
    const ResultSet routines = admin.query(QStringLiteral(
        "SELECT p.proname, pg_get_function_identity_arguments(p.oid) FROM pg_proc p JOIN pg_namespace n "
        "ON n.oid = p.pronamespace WHERE n.nspname = ? AND p.prokind IN ('f', 'p') "
        "AND p.proowner <> (SELECT oid FROM pg_roles WHERE rolname = ?) "
        "AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid "
        "AND d.deptype = 'e') ORDER BY 1, 2"),
        {schema, owner});
    for (int i = 0; i < routines.rowCount(); ++i) {
        // The argument types tell overloads apart: f(integer) and f(text) are two routines.
        // PostgreSQL returns them ready for use in a statement, so they are not quoted again.
        // ALTER ROUTINE accepts functions and procedures alike.
        admin.exec(QStringLiteral("ALTER ROUTINE %1.%2(%3) OWNER TO %4")
                       .arg(s, quotedRole(admin, routines.value(i, 0).toString()), routines.value(i, 1).toString(),
                            o));
    }
}

// The data, never the right to create, to put a trigger on a table, to empty it or to
// reference it. Functions keep PostgreSQL's EXECUTE for everyone.
void ServerRoles::grantSchemaRights(const Database& admin, const QString& schema, const QString& owner,
                                    const QString& writer, const QString& reader)
{
    const QString s = quotedRole(admin, schema);
    const QString o = quotedRole(admin, owner);
    const QString w = quotedRole(admin, writer);
    const QString r = quotedRole(admin, reader);
    admin.exec(QStringLiteral("REVOKE ALL ON SCHEMA %1 FROM PUBLIC").arg(s));
    // Without USAGE on the schema, the table rights granted below could not be used.
    admin.exec(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2, %3").arg(s, w, r));
    // ALL TABLES means those that exist now, views included; later ones depend on the default
    // privileges set further down.
    admin.exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO %2").arg(s, w));
    admin.exec(QStringLiteral("GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA %1 TO %2").arg(s, w));
    admin.exec(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2").arg(s, r));
    admin.exec(QStringLiteral("GRANT SELECT ON ALL SEQUENCES IN SCHEMA %1 TO %2").arg(s, r));
    // Objects made later by the owner group (the schema steps, in any schema, also one made
    // later) or, in this schema, by the administrator itself get the same rights.
    for (const QString& head : {QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 ").arg(o),
                                QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA %1 ").arg(s)}) {
        // arg works on the second literal only, so a "%1" within the quoted name already in head
        // stays untouched. The head without FOR ROLE applies to the role that runs the statement.
        admin.exec(head + QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO %1").arg(w));
        admin.exec(head + QStringLiteral("GRANT USAGE, SELECT ON SEQUENCES TO %1").arg(w));
        admin.exec(head + QStringLiteral("GRANT SELECT ON TABLES TO %1").arg(r));
        admin.exec(head + QStringLiteral("GRANT SELECT ON SEQUENCES TO %1").arg(r));
    }
    // What the administrator creates belongs to the administrator, so the owner group would have
    // no rights on it until giveSchema hands it over.
    admin.exec(QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA %1 GRANT ALL ON TABLES TO %2").arg(s, o));
    admin.exec(QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA %1 GRANT ALL ON SEQUENCES TO %2").arg(s, o));
    // The records of the update packages applied are the administrator's: the logins read them.
    for (const QString& table : updateRecordTables()) {
        // Has to follow the grant on all tables, which gives the writer group these tables too; a
        // repeated call grants and takes back again. SELECT is not revoked, so the writers can
        // still read them.
        const QString qualified = s + QLatin1Char('.') + quotedRole(admin, table);
        // to_regclass gives NULL for a missing table, where REVOKE would fail, so a schema without
        // some of these tables is accepted. It parses its text as an identifier, hence the quoted
        // name.
        if (admin.scalar(QStringLiteral("SELECT to_regclass(?) IS NOT NULL"), {qualified}).toBool())
            admin.exec(QStringLiteral("REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON TABLE %1 FROM %2").arg(qualified, w));
    }
}

QStringList ServerRoles::updateRecordTables()
{
    // Bare names without a schema; grantSchemaRights puts the schema in front of each.
    return {QStringLiteral("actualizari_versiune"), QStringLiteral("actualizari_scripturi_comun"),
            QStringLiteral("actualizari_scripturi")};
}

} // namespace tarvix::db
