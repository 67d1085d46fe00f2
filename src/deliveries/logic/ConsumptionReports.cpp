/*
 * Builds a read-only report that sets each material a delivery needs beside the stock its filter
 * admits. The sort column is checked first, then the need is summed per material, and a second
 * query sums the remaining stock for those materials. The two results are joined in memory on the
 * folded material code, not in SQL, and the joined rows are sorted there too. Nothing is locked or
 * written, so the figures are only those found when the queries ran.
 */
#include "ConsumptionReports.h"

#include "ConsumptionFilter.h"

#include "core/Decimal.h"
#include "core/TextFold.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/Dialect.h"

#include <QMap>
#include <algorithm>

namespace tarvix::deliveries {

using db::Database;
using db::DeliveryKey;

namespace {

// The order here is a contract: needAgainstStock fills its rows by position in this order, and the
// two indexes below point into it.
const QStringList kStockColumns = {QStringLiteral("Document_Numar"),
                                   QStringLiteral("Document_Data"),
                                   QStringLiteral("Cod_Magazie_Sursa"),
                                   QStringLiteral("Cod_Intrare_Sursa"),
                                   QStringLiteral("Necesar_Cod_MA_PF"),
                                   QStringLiteral("Necesar_Denumire"),
                                   QStringLiteral("Necesar_UM"),
                                   QStringLiteral("Necesar_Cantitate"),
                                   QStringLiteral("Necesar_Cantitate_Rebuturi"),
                                   QStringLiteral("Total_Necesar"),
                                   QStringLiteral("Stoc_Disponibil")};
constexpr int kMaterialColumn = 4;
// Columns from Necesar_Cantitate (7) to Stoc_Disponibil (10) hold decimals and sort by value;
// those before it sort as text.
constexpr int kFirstNumberColumn = 7;

Decimal sumOf(const QVariant& value)
{
    if (db::DbValue::isNull(value))
        return {};
    return Decimal::fromVariant(value).value_or(Decimal()).round(6, Decimal::Rounding::HalfEven);
}

// The stock available per material under the delivery's filter, keyed by the material folded
// (TextFold): a material code matches the stock's under the folding rule, as the closing
// compares them.
QMap<QString, Decimal> availableStock(const Database& firm, const DeliveryKey& key)
{
    QList<ConsumptionFilterRow> rows = consumptionFilterRows(firm, key);
    const db::SqlCondition where = key.condition();
    const bool domestic =
        firm.scalar(QStringLiteral("SELECT Consum_Marfuri_Interne FROM Iesiri_Antet") + where.where(), where.params)
            .toInt()
        != 0;
    // Without filter rows the delivery's own source warehouse and goods kind stand in as two
    // equality rows, so the condition is built the same way in both cases.
    if (rows.isEmpty()) {
        rows << ConsumptionFilterRow{QStringLiteral("Cod_Magazie"), QStringLiteral("Magazie_Antet"),
                                     QStringLiteral("="), key.Cod_Magazie_Sursa}
             << ConsumptionFilterRow{QStringLiteral("Cod_Intrare"), QStringLiteral("Magazie_Antet"),
                                     QStringLiteral("="), key.Cod_Intrare_Sursa};
    }
    const ConsumptionFilter filter = buildConsumptionFilter(firm, rows, domestic);
    // Values bind by position: the filter's placeholders come before the delivery key's in the
    // statement, so its values must come first.
    QVariantList params = filter.params;
    params += where.params;
    const db::Dialect& d = firm.dialect();
    // The parentheses around the filter keep an OR inside it from bypassing the material
    // condition.
    const db::ResultSet rs = firm.query(
        QStringLiteral("SELECT Magazie_Continut.Cod_MA_PF, ")
            + d.exactSum(QStringLiteral("Magazie_Continut.Cantitate_ramasa")) + QStringLiteral(" FROM ")
            + consumptionStockJoin() + QStringLiteral(" WHERE (") + filter.sql + QStringLiteral(") AND ")
            + d.caseInsensitiveText(QStringLiteral("Magazie_Continut.Cod_MA_PF")) + QStringLiteral(" IN (SELECT ")
            + d.caseInsensitiveText(QStringLiteral("Necesar_Cod_MA_PF")) + QStringLiteral(" FROM Iesiri_Necesar")
            + where.where() + QStringLiteral(") GROUP BY Magazie_Continut.Cod_MA_PF"),
        params);
    QMap<QString, Decimal> available;
    // Grouping is by the code as stored, so spellings that fold alike can arrive as separate rows;
    // adding them up gives one total, for example 3 and 4 give 7.
    for (int i = 0; i < rs.rowCount(); ++i)
        available[TextFold::fold(rs.value(i, 0).toString())] += sumOf(rs.value(i, 1));
    return available;
}

} // namespace

db::ResultSet needAgainstStock(const Database& firm, const DeliveryKey& key, const QString& orderColumn)
{
    // The name is matched without regard to case against the fixed list, and an unknown one is
    // refused before any query runs.
    const QString order = orderColumn.trimmed().isEmpty() ? kStockColumns.at(kMaterialColumn) : orderColumn.trimmed();
    int orderIndex = -1;
    for (int i = 0; i < kStockColumns.size() && orderIndex < 0; ++i)
        if (kStockColumns.at(i).compare(order, Qt::CaseInsensitive) == 0)
            orderIndex = i;
    if (orderIndex < 0)
        throw db::DbError(QStringLiteral("Stoc disponibil: nu se poate ordona dupa \"%1\".").arg(orderColumn));

    const db::SqlCondition where = key.condition();
    // MIN picks one name and one unit, so need rows of a material that differ in these still give
    // a single row.
    const db::ResultSet need = firm.query(
        QStringLiteral("SELECT Necesar_Cod_MA_PF, MIN(Necesar_Denumire), MIN(Necesar_UM), %1, %2 FROM Iesiri_Necesar")
                .arg(firm.dialect().exactSum(QStringLiteral("Necesar_Cantitate")),
                     firm.dialect().exactSum(QStringLiteral("Necesar_Cantitate_Rebuturi")))
            + where.where() + QStringLiteral(" GROUP BY Necesar_Cod_MA_PF"),
        where.params);
    const QMap<QString, Decimal> available = availableStock(firm, key);

    QList<QVector<QVariant>> rows;
    for (int i = 0; i < need.rowCount(); ++i) {
        const Decimal net = sumOf(need.value(i, 3));
        const Decimal waste = sumOf(need.value(i, 4));
        const QString material = need.value(i, 0).toString();
        // Net 10 and waste 0.5 give a total of 10.5. A material with no admitted stock is absent
        // from the map and shows 0.
        rows << QVector<QVariant>{key.Document_Numar,
                                  key.Document_Data,
                                  key.Cod_Magazie_Sursa,
                                  key.Cod_Intrare_Sursa,
                                  material,
                                  need.value(i, 1),
                                  need.value(i, 2),
                                  net.toVariant(),
                                  waste.toVariant(),
                                  (net + waste).toVariant(),
                                  available.value(TextFold::fold(material)).toVariant()};
    }
    const auto less = [orderIndex](const QVector<QVariant>& a, const QVector<QVariant>& b) {
        // Compared as text, 10 would come before 9.
        if (orderIndex >= kFirstNumberColumn) {
            const Decimal x = Decimal::fromVariant(a.at(orderIndex)).value_or(Decimal());
            const Decimal y = Decimal::fromVariant(b.at(orderIndex)).value_or(Decimal());
            if (x != y)
                return x < y;
        } else {
            // The first four columns repeat the delivery's key in every row, so ordering by one of
            // them always ties and falls through to the material.
            const int c = a.at(orderIndex).toString().compare(b.at(orderIndex).toString(), Qt::CaseInsensitive);
            if (c != 0)
                return c < 0;
        }
        return a.at(kMaterialColumn).toString().compare(b.at(kMaterialColumn).toString(), Qt::CaseInsensitive) < 0;
    };
    // Rows that tie on the material as well keep the order in which the need query returned them.
    std::stable_sort(rows.begin(), rows.end(), less);
    db::ResultSet result(kStockColumns);
    for (QVector<QVariant>& row : rows)
        result.appendRow(std::move(row));
    return result;
}

} // namespace tarvix::deliveries
