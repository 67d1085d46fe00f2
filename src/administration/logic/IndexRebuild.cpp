#include "IndexRebuild.h"

#include "database/DbError.h"
#include "database/Dialect.h"
#include "database/EngineDialect.h"
#include "database/SchemaOwner.h"

namespace tarvix::admin {

int IndexRebuild::run(const db::Database& database)
{
    const db::SchemaOwner owner(database);
    if (!owner.mayChange())
        throw db::DbError(owner.refusal(QStringLiteral("Reindexarea bazei de date %1").arg(database.databaseName())),
                          QStringLiteral("42501"));
    const db::Dialect& d = database.dialect();
    const QStringList tables = database.engineDialect().tablesOf(database);
    for (const QString& table : tables)
        owner.exec(database.engineDialect().reindexTable(database, table));
    return int(tables.size());
}

} // namespace tarvix::admin
