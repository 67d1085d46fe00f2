#include "AnomalyChecks.h"

#include "stock/logic/AnomaliesRequest.h"

#include "database/DbError.h"
#include "database/Dialect.h"
#include "database/TransactionGuard.h"

namespace tarvix::stock {

namespace {

bool isAnomalyView(const QString& view)
{
    for (const AnomalyKind& kind : anomalyKinds)
        if (view.compare(QLatin1String(kind.view), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The repairs work on the import entry lines and the consumption rows; rows that a view shows
// and a repair cannot repair are reported under the procedure name the repair answers to.
void requireRepaired(const db::Database& firm, const QString& procedure, const QString& view)
{
    const int left = countAnomalies(firm, view);
    if (left > 0)
        throw db::DbError(
            QStringLiteral("%1: %2 diferente din %3 nu pot fi reparate automat in aceasta baza de date.")
                .arg(procedure)
                .arg(left)
                .arg(view));
}

} // namespace

int countAnomalies(const db::Database& firm, const QString& view, int limit)
{
    if (!isAnomalyView(view))
        throw db::DbError(QStringLiteral("%1 nu este o vedere de anomalii.").arg(view));
    if (limit == 1) // whether the view is empty: its first row, if any, is enough
        return firm.scalar(QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM %1) THEN 1 ELSE 0 END").arg(view))
            .toInt();
    if (limit > 0)
        return firm.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 AS x FROM %1 LIMIT ?) t").arg(view), {limit})
            .toInt();
    return firm.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(view)).toInt();
}

int quickAnomalyCheck(const db::Database& firm, int limit)
{
    int found = 0;
    for (const AnomalyKind& kind : anomalyKinds) {
        const int room = limit > 0 ? limit - found : 0;
        if (limit > 0 && room <= 0)
            break;
        found += countAnomalies(firm, QLatin1String(kind.view), room);
    }
    return found;
}

void repairConsumptionDifferences(const db::Database& firm)
{
    // The consumption rows are what the discharge of the declarations rests on, so they are
    // kept and the remaining quantity follows them: initial less consumed, rounded to the
    // column's 6 decimals, where that is not below 0. A line whose consumptions took more than
    // its initial quantity is left as it is, and reported below.
    const QString initial = db::Dialect::lineBaseQuantity();
    const QString consumed = QStringLiteral(
        "COALESCE((SELECT SUM(COALESCE(k.Consum_Cantitate, 0) + COALESCE(k.Consum_Cantitate_Rebuturi, 0)) "
        "FROM Iesiri_Consum k WHERE k.Consum_Document_Numar = Magazie_Continut.Document_Numar "
        "AND k.Consum_Document_Data = Magazie_Continut.Document_Data "
        "AND k.Consum_Cod_Magazie = Magazie_Continut.Cod_Magazie "
        "AND k.Consum_Cod_Intrare = Magazie_Continut.Cod_Intrare "
        "AND k.Consum_Document_Pozitia = Magazie_Continut.Document_Pozitia), 0)");
    db::TransactionGuard tx(firm);
    firm.exec(QStringLiteral("UPDATE Magazie_Continut SET Cantitate_ramasa = ROUND(%1 - %2, 6) "
                             "WHERE %1 IS NOT NULL AND ROUND(%1 - %2, 6) >= 0 "
                             "AND ROUND(%1 - COALESCE(Cantitate_ramasa, 0) - %2, 6) <> 0")
                  .arg(initial, consumed));
    tx.commit();
    requireRepaired(firm, QStringLiteral("ReparaDateDiferenteConsum"), QStringLiteral("DiferenteConsum"));
}

void repairUnitDifferences(const db::Database& firm)
{
    requireRepaired(firm, QStringLiteral("ReparaDateDifUM"), QStringLiteral("DiferenteUMSupl"));
}

} // namespace tarvix::stock
