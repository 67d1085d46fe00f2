/*
 * Derives the group role names from the connected database's name and, on a superuser's session,
 * switches to the writer group once two catalogue checks pass.
 */
#include "ServerGroups.h"
#include "database/Dialect.h"

#include <QCryptographicHash>

namespace tarvix::db {

namespace {

QString groupPrefix(const Database& db)
{
    const QString name = db.handle().databaseName().toLower();
    if (name.size() <= 40)
        return name;
    // Keeps the prefix at 31 + 1 + 8 = 40 characters. The longest suffix adds 14, so an ASCII name
    // stays below PostgreSQL's limit of 63 bytes for an identifier.
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex();
    return name.left(31) + QLatin1Char('_') + QString::fromLatin1(digest.left(8));
}

} // namespace

QString ServerGroups::owner(const Database& db)
{
    return groupPrefix(db) + QStringLiteral("_db_owner");
}

QString ServerGroups::writer(const Database& db)
{
    return groupPrefix(db) + QStringLiteral("_db_scriere");
}

QString ServerGroups::reader(const Database& db)
{
    return groupPrefix(db) + QStringLiteral("_db_doarcitire");
}

void ServerGroups::workAsWriter(const Database& db)
{
    if (!db.dialect().hasRoles())
        return;
    const QString group = writer(db);
    const bool superuserWithGroup = db.scalar(QStringLiteral(
        "SELECT r.rolsuper AND EXISTS (SELECT 1 FROM pg_catalog.pg_roles g WHERE g.rolname = ?) "
        "FROM pg_catalog.pg_roles r WHERE r.rolname = current_user"), {group}).toBool();
    if (!superuserWithGroup)
        return;
    // Asked only once the group is known to exist, since has_schema_privilege fails for an unknown
    // role. With no schema on the search path bool_and gives NULL, which reads as false, and the
    // role stays as it was.
    const bool reaches = db.scalar(QStringLiteral(
        "SELECT pg_catalog.bool_and(pg_catalog.has_schema_privilege(?, s, 'USAGE')) "
        "FROM pg_catalog.unnest(pg_catalog.current_schemas(false)) AS s"), {group}).toBool();
    if (reaches)
        db.exec(QStringLiteral("SET ROLE ") + db.dialect().quoteIdentifier(group));
}

} // namespace tarvix::db
