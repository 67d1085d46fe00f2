#pragma once

#include "database/Database.h"

namespace tarvix::admin {

// Rebuilds the indexes of every table of one database (REINDEX table by table) and returns
// how many tables were reindexed. Throws db::DbError at the first table the login may not
// reindex (on PostgreSQL that needs the table's owner).
class IndexRebuild {
public:
    static int run(const db::Database& database);
};

} // namespace tarvix::admin
