#include "DeliveryListFilter.h"

#include "database/Dialect.h"
#include "database/ResultSet.h"

namespace tarvix::deliveries {

db::SqlCondition DeliveryListFilter::condition(const db::Dialect& dialect) const
{
    QStringList terms;
    db::SqlCondition c;
    if (year) {
        terms << dialect.yearOf(QStringLiteral("Document_Data")) + QStringLiteral(" = ?");
        c.params << *year;
    }
    if (goods == ConsumedGoods::Others) {
        terms << QStringLiteral("Cod_Intrare_Sursa <> ?") << QStringLiteral("Cod_Intrare_Sursa <> ?");
        c.params << QStringLiteral("MA") << QStringLiteral("PF");
    } else if (goods) {
        terms << QStringLiteral("Cod_Intrare_Sursa = ?");
        c.params << (*goods == ConsumedGoods::Materials ? QStringLiteral("MA") : QStringLiteral("PF"));
    }
    c.sql = terms.join(QStringLiteral(" AND "));
    return c;
}

QStringList consumedGoodsTexts()
{
    return {QStringLiteral("MA"), QStringLiteral("PF"), QStringLiteral("ALTELE")};
}

std::optional<ConsumedGoods> consumedGoodsFromText(const QString& text)
{
    switch (consumedGoodsTexts().indexOf(text)) {
    case 0:
        return ConsumedGoods::Materials;
    case 1:
        return ConsumedGoods::FinishedProducts;
    case 2:
        return ConsumedGoods::Others;
    default:
        return std::nullopt;
    }
}

QList<int> deliveryYears(const db::Database& firm, int currentYear)
{
    const QString year = firm.dialect().yearOf(QStringLiteral("Document_Data"));
    const db::ResultSet rows =
        firm.query(QStringLiteral("SELECT %1 AS An FROM Iesiri_Antet GROUP BY %1 ORDER BY An DESC").arg(year));
    QList<int> years;
    if (rows.rowCount() <= 0)
        years << currentYear;
    for (int row = 0; row < rows.rowCount(); ++row)
        years << rows.value(row, 0).toInt();
    return years;
}

} // namespace tarvix::deliveries
