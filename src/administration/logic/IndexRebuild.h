#pragma once

#include "database/Database.h"

namespace tarvix::admin {

// Rebuilds the indexes of every table of one database (REINDEX table by table) and returns
// how many tables were reindexed. That needs the tables' owner: on PostgreSQL the
// administrator does it with the owner group's rights (db::SchemaOwner); a login refuses with
// db::DbError naming who may (before any table), as does a table the server refuses.
class IndexRebuild {
public:
    static int run(const db::Database& database);
};

} // namespace tarvix::admin
