#include "AnomalyChecks.h"

#include "stock/logic/AnomaliesRequest.h"

#include "core/BaseQuantity.h"
#include "database/DbError.h"
#include "database/DbValue.h"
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
    // kept and the remaining quantity follows them: the base quantity (Cantitate) less what they
    // took, net and waste, worked out in Decimal, where that is not below 0 (the lines the
    // anomaly view shows, found with its exact terms). A line whose
    // consumptions took more than its base quantity is left as it is, and reported below.
    const db::Dialect& dialect = firm.dialect();
    const QString keys = QStringLiteral("m.Document_Numar, m.Document_Data, m.Cod_Magazie, m.Cod_Intrare, m.Document_Pozitia");
    db::TransactionGuard tx(firm);
    const db::ResultSet lines = firm.query(
        QStringLiteral("SELECT %1, m.Cantitate, m.Cantitate_ramasa, %2, %3 FROM Magazie_Continut m "
                       "LEFT JOIN Iesiri_Consum k ON k.Consum_Document_Numar = m.Document_Numar "
                       "AND k.Consum_Document_Data = m.Document_Data AND k.Consum_Cod_Magazie = m.Cod_Magazie "
                       "AND k.Consum_Cod_Intrare = m.Cod_Intrare AND k.Consum_Document_Pozitia = m.Document_Pozitia "
                       "WHERE m.Cantitate IS NOT NULL GROUP BY %1, m.Cantitate, m.Cantitate_ramasa "
                       "HAVING %4 - COALESCE(%5, 0) - COALESCE(SUM(%6), 0) - COALESCE(SUM(%7), 0) <> 0")
            .arg(keys, dialect.exactSum(QStringLiteral("k.Consum_Cantitate")),
                 dialect.exactSum(QStringLiteral("k.Consum_Cantitate_Rebuturi")),
                 dialect.exactQuantity(QStringLiteral("m.Cantitate")),
                 dialect.exactQuantity(QStringLiteral("m.Cantitate_ramasa")),
                 dialect.exactQuantity(QStringLiteral("k.Consum_Cantitate")),
                 dialect.exactQuantity(QStringLiteral("k.Consum_Cantitate_Rebuturi"))));
    auto number = [](const QVariant& value) { return Decimal::fromVariant(value).value_or(Decimal()); };
    for (int r = 0; r < lines.rowCount(); ++r) {
        const Decimal remaining = number(lines.value(r, 5)) - number(lines.value(r, 7)) - number(lines.value(r, 8));
        if (remaining.sign() < 0 || (!db::DbValue::isNull(lines.value(r, 6)) && remaining == number(lines.value(r, 6))))
            continue;
        firm.exec(QStringLiteral("UPDATE Magazie_Continut SET Cantitate_ramasa = ? WHERE Document_Numar = ? "
                                 "AND Document_Data = ? AND Cod_Magazie = ? AND Cod_Intrare = ? AND Document_Pozitia = ?"),
                  {dialect.storedValue(remaining, kQuantityDecimals), lines.value(r, 0), lines.value(r, 1),
                   lines.value(r, 2), lines.value(r, 3), lines.value(r, 4)});
    }
    tx.commit();
    requireRepaired(firm, QStringLiteral("ReparaDateDiferenteConsum"), QStringLiteral("DiferenteConsum"));
}

void repairUnitDifferences(const db::Database& firm)
{
    requireRepaired(firm, QStringLiteral("ReparaDateDifUM"), QStringLiteral("DiferenteUMSupl"));
}

} // namespace tarvix::stock
