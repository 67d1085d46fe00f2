#pragma once

#include "Database.h"
#include "SchemaScripts.h"

namespace tarvix::db {

// Brings a database to a schema version by running the numbered steps it lacks, each in its
// own transaction together with the row that records it in the version table. The steps run
// with the rights of the schema's owner (SchemaOwner), so what they make belongs to it.
class SchemaInstaller {
public:
    static QString versionTable(SchemaKind kind);
    // 0 for a database that has no version table yet.
    static int currentVersion(const Database& db, SchemaKind kind);
    // Runs the steps above the current version up to target (-1: the latest); returns the
    // version reached. A failing step is rolled back and rethrown; earlier steps stay. When a
    // step is due and the connection may not change the schema (SchemaOwner::mayChange: a login
    // on PostgreSQL), nothing runs: DbError "42501" naming who may.
    static int upgrade(const Database& db, SchemaKind kind, int target = -1);
};

} // namespace tarvix::db
