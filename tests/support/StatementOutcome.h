#pragma once

#include "database/EngineDialect.h"
#include "database/Database.h"
#include "database/DbError.h"
#include "database/Dialect.h"

namespace tarvix::test {

// What became of a statement: it went through, the database refused it as an integrity
// violation, or it failed otherwise.
enum RecordOutcome { RecordPassed, IntegrityViolation, RecordFailed };

inline int refusalOf(const db::Database& db, const QString& sql, const QVariantList& params)
{
    try {
        db.exec(sql, params);
    } catch (const db::DbError& e) {
        return db.engineDialect().isIntegrityViolation(e) ? IntegrityViolation : RecordFailed;
    }
    return RecordPassed;
}

} // namespace tarvix::test
