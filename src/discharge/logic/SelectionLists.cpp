#include "SelectionLists.h"

#include "database/DbValue.h"
#include "database/Dialect.h"

#include <QDate>

#include <algorithm>

namespace tarvix::discharge {

namespace {

QString sourceTable(bool imports)
{
    return imports ? QStringLiteral("Magazie_Antet") : QStringLiteral("Iesiri_Antet");
}

// The values in descending order (numbers as numbers), a missing one last, as one empty item;
// sorted here so that both servers give one order.
QStringList texts(const db::ResultSet& rows, bool numbers)
{
    QList<QVariant> values;
    bool missing = false;
    for (int i = 0; i < rows.rowCount(); ++i) {
        if (db::DbValue::isNull(rows.value(i, 0)))
            missing = true;
        else
            values << rows.value(i, 0);
    }
    std::sort(values.begin(), values.end(), [numbers](const QVariant& a, const QVariant& b) {
        return numbers ? a.toLongLong() > b.toLongLong() : a.toString() > b.toString();
    });
    QStringList list;
    for (const QVariant& v : values)
        list << v.toString();
    if (missing)
        list << QString();
    return list;
}

} // namespace

QStringList selectionYears(const db::Database& firm, bool imports, int currentYear)
{
    const QString year = firm.dialect().yearOf(QStringLiteral("DV_Data"));
    const QStringList years = texts(firm.query(
        QStringLiteral("SELECT DISTINCT %1 FROM %2").arg(year, sourceTable(imports))), true);
    return years.isEmpty() ? QStringList{QString::number(currentYear)} : years;
}

QStringList selectionMonths(const db::Database& firm, bool imports, int year)
{
    const db::Dialect& dialect = firm.dialect();
    return texts(firm.query(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE DV_Data >= ? AND DV_Data < ?")
                                .arg(dialect.monthOf(QStringLiteral("DV_Data")), sourceTable(imports)),
                            {QDate(year, 1, 1), QDate(year + 1, 1, 1)}),
                 true);
}

QStringList selectionRegimes(const db::Database& firm, bool imports)
{
    const QStringList regimes = texts(firm.query(
        QStringLiteral("SELECT DISTINCT Regim FROM %1").arg(sourceTable(imports))), false);
    return regimes.isEmpty() ? QStringList{QStringLiteral("5100")} : regimes;
}

} // namespace tarvix::discharge
