#pragma once

#include "database/Database.h"
#include "database/RecordSetOptions.h"

#include <QString>

namespace tarvix {

// The units of one article (UM_MA_PF) as the units editor reads and writes them: the base unit
// first, then the others by name, each with the expression "1 <unit> = <ratio> <base unit>",
// updatable by article and unit (every value bound).
class ArticleUnits {
public:
    static db::RecordSetOptions options(const db::Database& firm, const QString& article, const QString& baseUnit);
};

} // namespace tarvix
