#pragma once

#include "reference/logic/TariffBrowserRequest.h"

#include <QString>
#include <optional>

namespace tarvix {

// One level of the customs tariff as the browser shows it.
struct TariffLevel {
    int level = 0;         // 1, 2, 4, 6 or 8
    QString fullSql;       // every row of the level
    bool showNotes = false;
    int notesColumn = 0;   // 1-based field of the note (or of AN_START at level 8)
    QString caption;       // the window caption
    QString linkCaption;   // the drill-down button's caption; empty: no drill-down
    int nextLevel = 0;     // 0: the last level
};

// The five levels of the tariff browser and the drill-down from one level to the next.
class TariffLevels {
public:
    // The level's row of the table, nullptr for a number that is no level.
    static const TariffLevel* find(int level);

    // Every row of a level.
    static std::optional<TariffBrowserRequest> whole(int level);

    // The rows of the next level that belong to `code`, a row of `fromLevel`; the code is a
    // bound value. Nothing for the last level or a number that is no level.
    static std::optional<TariffBrowserRequest> drillDown(int fromLevel, const QString& code);
};

} // namespace tarvix
