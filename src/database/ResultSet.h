#pragma once

#include <QStringList>
#include <QVariant>
#include <QVector>

class QSqlQuery;

namespace tarvix::db {

// An in-memory result: field names (looked up without regard to case), rows of values,
// and a row count known at once.
class ResultSet {
public:
    ResultSet() = default;
    explicit ResultSet(QStringList fields) : m_fields(std::move(fields)) {}

    // Reads every remaining row of an executed query.
    static ResultSet fromQuery(QSqlQuery& query);

    int rowCount() const { return int(m_rows.size()); }
    int fieldCount() const { return int(m_fields.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const QStringList& fields() const { return m_fields; }
    QString fieldName(int column) const { return m_fields.value(column); }

    // Index of a field by name, ignoring case; -1 when there is none.
    int indexOf(const QString& field) const;
    bool hasField(const QString& field) const { return indexOf(field) >= 0; }

    QVariant value(int row, int column) const;
    // Throws std::out_of_range for an unknown field name: a misspelt name is a program error.
    QVariant value(int row, const QString& field) const;
    const QVector<QVariant>& row(int row) const { return m_rows.at(row); }

    void appendRow(QVector<QVariant> values);
    // Room for this many rows, when the count is known before they are appended.
    void reserve(int rows) { m_rows.reserve(rows); }
    void setValue(int row, int column, const QVariant& value);

private:
    QStringList m_fields;
    QVector<QVector<QVariant>> m_rows;
};

} // namespace tarvix::db
