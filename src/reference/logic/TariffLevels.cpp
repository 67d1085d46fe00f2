#include "TariffLevels.h"

#include <array>

namespace tarvix {

namespace {

// The current customs codes are ordered by subheading, then by code, so that the order within
// a subheading does not depend on the server.
const std::array<TariffLevel, 5>& levels()
{
    static const std::array<TariffLevel, 5> table = {{
        {1, QStringLiteral("SELECT HS1_COD, HS1_DESC, HS_1_NOTE FROM HS_1 ORDER BY HS1_COD"), true, 3,
         QStringLiteral("SECTIUNI -"), QStringLiteral("Legatura Capitole"), 2},
        {2, QStringLiteral("SELECT HS2_COD, HS2_DESC, HS2_NOTE FROM HS_2 ORDER BY HS2_COD"), true, 3,
         QStringLiteral("CAPITOLE -"), QStringLiteral("Legatura Grupe"), 4},
        {4, QStringLiteral("SELECT HS4_COD, HS4_DESC FROM HS_4 ORDER BY HS4_COD"), false, 2,
         QStringLiteral("GRUPE -"), QStringLiteral("Legatura HS6"), 6},
        {6, QStringLiteral("SELECT HS6_COD, HS6_DESC FROM HS_6 ORDER BY HS6_COD"), false, 2,
         QStringLiteral("HS 6 -"), QStringLiteral("Legatura Cod vamal"), 8},
        {8, QStringLiteral("SELECT HS11_COD, DESCRIERE, AN_START FROM HS_8 WHERE AN_END IS NULL ORDER BY HS6_COD, HS11_COD"),
         false, 3, QStringLiteral("Cod Vamal -"), QString(), 0},
    }};
    return table;
}

// The rows of a level whose parent code is the bound value, by the level it is reached from.
QString childSql(int fromLevel)
{
    switch (fromLevel) {
    case 1:
        return QStringLiteral("SELECT HS2_COD, HS2_DESC, HS2_NOTE FROM HS_2 WHERE HS1_COD = ? ORDER BY HS2_COD");
    case 2:
        return QStringLiteral("SELECT HS4_COD, HS4_DESC FROM HS_4 WHERE HS2_COD = ? ORDER BY HS4_COD");
    case 4:
        return QStringLiteral("SELECT HS6_COD, HS6_DESC FROM HS_6 WHERE HS4_COD = ? ORDER BY HS6_COD");
    case 6:
        return QStringLiteral("SELECT HS11_COD, DESCRIERE, AN_START FROM HS_8 WHERE HS6_COD = ? AND AN_END IS NULL "
                              "ORDER BY HS6_COD, HS11_COD");
    default:
        return QString();
    }
}

} // namespace

const TariffLevel* TariffLevels::find(int level)
{
    for (const TariffLevel& row : levels())
        if (row.level == level)
            return &row;
    return nullptr;
}

std::optional<TariffBrowserRequest> TariffLevels::whole(int level)
{
    const TariffLevel* row = find(level);
    if (!row)
        return std::nullopt;
    return TariffBrowserRequest{row->fullSql, {}, row->showNotes, row->notesColumn, row->level, row->caption};
}

std::optional<TariffBrowserRequest> TariffLevels::drillDown(int fromLevel, const QString& code)
{
    const TariffLevel* from = find(fromLevel);
    if (!from || from->nextLevel == 0)
        return std::nullopt;
    const TariffLevel* next = find(from->nextLevel);
    return TariffBrowserRequest{childSql(fromLevel), {code}, next->showNotes, next->notesColumn, next->level, next->caption};
}

} // namespace tarvix
