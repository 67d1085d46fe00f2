#pragma once

#include "database/Database.h"

namespace tarvix::test {

// Empties the report catalogue of a new common database (the installation's rows and, by
// cascade, their descriptions, sub-reports and picker rows), for a test that uses the table as
// its own.
inline void clearReportCatalogue(const db::Database& common)
{
    common.exec(QStringLiteral("DELETE FROM Reports"));
}

} // namespace tarvix::test
