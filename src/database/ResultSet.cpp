#include "ResultSet.h"

#include "DriverValues.h"
#include "IdentifierSpelling.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

namespace tarvix::db {

ResultSet ResultSet::fromQuery(QSqlQuery& query)
{
    const QSqlRecord record = query.record();
    QStringList fields;
    fields.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        fields << IdentifierSpelling::canonical(record.fieldName(i));
    ResultSet result(fields);
    const DriverValues driver(record);
    while (query.next()) {
        QVector<QVariant> values(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            values[i] = driver.value(query, i);
        result.m_rows.append(std::move(values));
    }
    return result;
}

int ResultSet::indexOf(const QString& field) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ResultSet::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        return {};
    return m_rows.at(row).at(column);
}

QVariant ResultSet::value(int row, const QString& field) const
{
    const int column = indexOf(field);
    if (column < 0)
        throw std::out_of_range("unknown field " + field.toStdString());
    return value(row, column);
}

void ResultSet::appendRow(QVector<QVariant> values)
{
    if (values.size() != m_fields.size()) // a resize would copy values shared with the caller
        values.resize(m_fields.size());
    m_rows.append(std::move(values));
}

void ResultSet::setValue(int row, int column, const QVariant& value)
{
    m_rows[row][column] = value;
}

} // namespace tarvix::db
