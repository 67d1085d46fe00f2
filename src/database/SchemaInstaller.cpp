#include "SchemaInstaller.h"

#include "DbError.h"
#include "TransactionGuard.h"

#include <QDateTime>

namespace tarvix::db {

QString SchemaInstaller::versionTable(SchemaKind kind)
{
    return kind == SchemaKind::Common ? QStringLiteral("Versiune_Comun") : QStringLiteral("Versiune_Firma");
}

namespace {

bool versionTableExists(const Database& db, const QString& table)
{
    QVariant exists;
    if (db.engine() == Engine::Sqlite) {
        exists = db.scalar(QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"),
                           {table});
    } else {
        exists = db.scalar(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = ? AND table_name = ?"),
                           {db.storageName(), table.toLower()});
    }
    return exists.isValid();
}

// On PostgreSQL the objects a step makes belong to the group role that owns the database's
// schema (the group of the logins with full rights), not to the login that happens to open
// the database first after an upgrade: every member may then reindex and change them, and
// the group's default privileges give the read-only logins their SELECT. The login acts as
// the group (SET LOCAL ROLE) for the step's transaction when it is a member; otherwise, or
// when the schema belongs to a login, nothing changes.
class ActAsSchemaOwner {
public:
    explicit ActAsSchemaOwner(const Database& db) : m_db(db)
    {
        if (db.engine() != Engine::Postgres)
            return;
        const ResultSet owner = db.query(
            QStringLiteral("SELECT r.rolname, current_user FROM pg_namespace n JOIN pg_roles r ON r.oid = n.nspowner "
                           "WHERE n.nspname = ? AND NOT r.rolcanlogin AND r.rolname <> current_user "
                           "AND pg_has_role(current_user, n.nspowner, 'MEMBER')"),
            {db.storageName()});
        if (owner.isEmpty())
            return;
        m_previous = owner.value(0, 1).toString();
        db.exec(QStringLiteral("SET LOCAL ROLE ") + db.dialect().quoteIdentifier(owner.value(0, 0).toString()));
    }
    // Back to the login before the transaction ends, for a caller whose transaction goes on.
    void restore()
    {
        if (!m_previous.isEmpty())
            m_db.exec(QStringLiteral("SET LOCAL ROLE ") + m_db.dialect().quoteIdentifier(m_previous));
        m_previous.clear();
    }

private:
    Database m_db;
    QString m_previous;
};

} // namespace

int SchemaInstaller::currentVersion(const Database& db, SchemaKind kind)
{
    const QString table = versionTable(kind);
    if (!versionTableExists(db, table))
        return 0;
    return db.scalar(QStringLiteral("SELECT COALESCE(MAX(Versiune), 0) FROM ") + table).toInt();
}

int SchemaInstaller::upgrade(const Database& db, SchemaKind kind, int target)
{
    const QString table = versionTable(kind);
    int current = currentVersion(db, kind);
    if (!versionTableExists(db, table)) {
        TransactionGuard tx(db);
        ActAsSchemaOwner owner(db);
        db.execScript(QStringLiteral("CREATE TABLE %1 (Versiune INTEGER NOT NULL PRIMARY KEY, Pas CI_TEXT NOT NULL, "
                                     "Aplicat TIMESTAMP_DATA NOT NULL)").arg(table));
        owner.restore();
        tx.commit();
    }
    for (const SchemaStep& step : SchemaScripts::steps(kind)) {
        if (step.version <= current)
            continue;
        if (target >= 0 && step.version > target)
            break;
        TransactionGuard tx(db);
        ActAsSchemaOwner owner(db);
        try {
            db.execScript(step.script);
        } catch (const DbError& e) {
            throw DbError(QStringLiteral("Pasul de actualizare %1: %2").arg(step.name, e.message()), e.nativeCode());
        }
        db.exec(QStringLiteral("INSERT INTO %1 (Versiune, Pas, Aplicat) VALUES (?, ?, ?)").arg(table),
                {step.version, step.name, QDateTime::currentDateTime()});
        owner.restore();
        tx.commit();
        current = step.version;
    }
    return current;
}

} // namespace tarvix::db
