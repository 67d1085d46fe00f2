#include "IndexRebuild.h"

namespace tarvix::admin {

int IndexRebuild::run(const db::Database& database)
{
    const db::Dialect& d = database.dialect();
    db::ResultSet tables;
    QString prefix;
    if (database.engine() == db::Engine::Sqlite) {
        tables = database.query(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' "
                                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
        prefix = QStringLiteral("REINDEX main.");
    } else {
        tables = database.query(QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = ? ORDER BY tablename"),
                                {database.storageName()});
        prefix = QStringLiteral("REINDEX TABLE ") + d.quoteIdentifier(database.storageName()) + QLatin1Char('.');
    }
    for (int i = 0; i < tables.rowCount(); ++i)
        database.exec(prefix + d.quoteIdentifier(tables.value(i, 0).toString()));
    return tables.rowCount();
}

} // namespace tarvix::admin
