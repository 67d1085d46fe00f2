/*
 * Composes article lookups on the firm database: the SQL, its bound values, and pairs of target
 * grid column and result column. A narrowed request matches the typed code; otherwise the whole
 * list comes back, sorted by code. The pairs count positions in the SELECT list, so the two must
 * change together.
 */
#include "DeliveryLookups.h"

#include "DeliveryColumns.h"

namespace tarvix::deliveries {

lookup::LookupRequest materialLookup(const db::Dialect& dialect, const QString& typed, bool narrowed, int codeColumn,
                                     int nameColumn, int unitColumn)
{
    lookup::LookupRequest r;
    r.onFirmDatabase = true;
    r.sql = QStringLiteral("SELECT Cod_MA_PF, Denumire_RO, UM, Cod_Vamal, Pret_Unitar FROM MA_PF WHERE Grupa <> 'PF'");
    if (narrowed) {
        r.sql += QStringLiteral(" AND ") + lookup::codeEquals(dialect, QStringLiteral("Cod_MA_PF"));
        r.params = {typed};
    }
    r.sql += QStringLiteral(" ORDER BY Cod_MA_PF");
    // Cod_Vamal and Pret_Unitar, results 3 and 4, are selected but not copied into the grid.
    r.pairs = {{codeColumn, 0}, {nameColumn, 1}, {unitColumn, 2}};
    return r;
}

lookup::LookupRequest deliveryArticleLookup(const db::Dialect& dialect, bool finishedProducts,
                                            const QStringList& regimes, const QString& typed, bool narrowed)
{
    using L = DeliveryLine::Column;
    lookup::LookupRequest r;
    r.onFirmDatabase = true;
    QStringList conditions;
    if (finishedProducts) {
        r.sql = QStringLiteral("SELECT Cod_MA_PF, Denumire_RO, UM, Cod_Vamal, Denumire_EN FROM MA_PF");
        conditions << QStringLiteral("Grupa = 'PF'");
    } else {
        r.sql = QStringLiteral("SELECT Cod_MA_PF, Denumire_RO, UM, Cod_Vamal, Denumire_EN, Stoc_Disponibil, Regim "
                               "FROM MA_PF_Stoc");
        if (!regimes.isEmpty()) {
            // One placeholder per regime: three regimes give "Regim IN (?, ?, ?)".
            conditions
                << QStringLiteral("Regim IN (%1)").arg(QStringList(regimes.size(), QStringLiteral("?")).join(u", "));
            for (const QString& regime : regimes)
                r.params << regime;
        }
    }
    // Must follow the regimes, because values bind by position and the code condition comes last.
    if (narrowed) {
        conditions << lookup::codeEquals(dialect, QStringLiteral("Cod_MA_PF"));
        r.params << typed;
    }
    if (!conditions.isEmpty())
        r.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    r.sql += QStringLiteral(" ORDER BY Cod_MA_PF");
    // Both SELECTs begin with the same five columns, so one set of pairs serves either. UM, result
    // 2, fills both unit columns.
    r.pairs = {{L::CodMaPf, 0}, {L::Denumire, 1}, {L::UmSupl, 2}, {L::CodVamal, 3}, {L::Um, 2}, {L::Denumire1, 4}};
    return r;
}

} // namespace tarvix::deliveries
