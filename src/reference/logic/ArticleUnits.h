#pragma once

#include "database/Database.h"
#include "database/RecordSetOptions.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace tarvix {

// The units of one article (UM_MA_PF) as the units editor reads and writes them: the base unit
// first, then the others by name, each with the expression "1 <unit> = <ratio> <base unit>",
// updatable by article and unit (every value bound).
class ArticleUnits {
public:
    static db::RecordSetOptions options(const db::Database& firm, const QString& article, const QString& baseUnit);

    // The units a line's unit cell offers, as rows of UM and Raport: an article's, its base unit
    // first, then by name; without an article, the units kept for no article.
    static db::ResultSet offered(const db::Database& firm, const std::optional<QString>& article);

    // The ratio of an article's unit to its base unit (Raport); Null when the article has no such
    // unit.
    static QVariant ratio(const db::Database& firm, const QString& article, const QString& unit);

    // The unit marked as an article's base unit, the code matched without regard to case; nothing
    // when none is marked or it is empty.
    static std::optional<QString> baseUnit(const db::Database& firm, const QString& article);
};

} // namespace tarvix
