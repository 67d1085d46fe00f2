/*
 * Picks out, once per executed query, the columns that hold floating-point numbers, and turns
 * their fields into exact decimals wherever the driver delivers them as text. The query must have
 * run before construction, which reads its record and, on SQLite, its statement handle.
 */
#include "DriverValues.h"

#include "SqliteStatementRows.h"

#include "core/Decimal.h"

#include <QSqlDriver>
#include <QSqlField>
#include <QSqlResult>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvix::db {

DriverValues::DriverValues(const QSqlQuery& query)
{
    const QSqlRecord record = query.record();
    m_numeric.fill(false, record.count());
    const bool sqlite = query.driver() && query.driver()->dbmsType() == QSqlDriver::SQLite;
    for (int i = 0; i < record.count(); ++i) {
        const int type = record.field(i).metaType().id();
        m_numeric[i] = (type == QMetaType::Double || type == QMetaType::Float)
            && (!sqlite || sqliteDeclaredNumber(query.result()->handle(), i));
    }
}

QVariant DriverValues::value(const QSqlQuery& query, int column) const
{
    QVariant value = query.value(column);
    if (column < m_numeric.size() && m_numeric.at(column) && value.typeId() == QMetaType::QString)
        return exactNumber(value);
    return value;
}

QVariant DriverValues::exactNumber(const QVariant& text)
{
    QString digits = text.toString();
    // Zeros are dropped only behind a decimal point: "12.500000" gives "12.5", "3.000" gives "3"
    // once the bare point goes too, and "100" stays whole.
    if (digits.contains(QLatin1Char('.'))) {
        qsizetype end = digits.size();
        while (end > 0 && digits.at(end - 1) == QLatin1Char('0'))
            --end;
        if (end > 0 && digits.at(end - 1) == QLatin1Char('.'))
            --end;
        digits.truncate(end);
    }
    const std::optional<Decimal> number = Decimal::fromString(digits);
    return number ? number->toVariant() : text;
}

} // namespace tarvix::db
