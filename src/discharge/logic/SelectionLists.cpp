#include "SelectionLists.h"

#include "database/DbValue.h"
#include "database/Dialect.h"

#include <QDate>

namespace tarvix::discharge {

namespace {

QString sourceTable(bool imports)
{
    return imports ? QStringLiteral("Magazie_Antet") : QStringLiteral("Iesiri_Antet");
}

QStringList texts(const db::ResultSet& rows)
{
    QStringList list;
    for (int i = 0; i < rows.rowCount(); ++i)
        list << (db::DbValue::isNull(rows.value(i, 0)) ? QString() : rows.value(i, 0).toString());
    return list;
}

} // namespace

QStringList selectionYears(const db::Database& firm, bool imports, int currentYear)
{
    const QString year = firm.dialect().yearOf(QStringLiteral("DV_Data"));
    const QStringList years = texts(firm.query(
        QStringLiteral("SELECT DISTINCT %1 AS Anul FROM %2 ORDER BY Anul DESC").arg(year, sourceTable(imports))));
    return years.isEmpty() ? QStringList{QString::number(currentYear)} : years;
}

QStringList selectionMonths(const db::Database& firm, bool imports, int year)
{
    const db::Dialect& dialect = firm.dialect();
    return texts(firm.query(QStringLiteral("SELECT DISTINCT %1 AS Luna FROM %2 WHERE DV_Data >= ? AND DV_Data < ? "
                                           "ORDER BY Luna DESC")
                                .arg(dialect.monthOf(QStringLiteral("DV_Data")), sourceTable(imports)),
                            {QDate(year, 1, 1), QDate(year + 1, 1, 1)}));
}

QStringList selectionRegimes(const db::Database& firm, bool imports)
{
    const QStringList regimes = texts(firm.query(
        QStringLiteral("SELECT DISTINCT Regim FROM %1 ORDER BY Regim DESC").arg(sourceTable(imports))));
    return regimes.isEmpty() ? QStringList{QStringLiteral("5100")} : regimes;
}

} // namespace tarvix::discharge
