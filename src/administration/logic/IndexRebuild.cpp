#include "IndexRebuild.h"

namespace tarvix::admin {

int IndexRebuild::run(const db::Database& database)
{
    const db::Dialect& d = database.dialect();
    const QStringList tables = d.tablesOf(database);
    for (const QString& table : tables)
        database.exec(d.reindexTable(database, table));
    return int(tables.size());
}

} // namespace tarvix::admin
