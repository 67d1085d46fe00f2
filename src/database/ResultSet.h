#pragma once

#include "RecordSetColumn.h"

#include <QByteArrayView>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QSqlQuery;

namespace tarvix {
class Decimal;
}

namespace tarvix::db {

// An in-memory result: field names (looked up without regard to case), rows of values,
// and a row count known at once.
//
// The values are kept by column, each column in the type of its values (integers, reals,
// Decimals, dates, flags, texts as UTF-8 one after another), so that a million rows cost no
// heap block per value; value() and row() make the QVariants as they are asked for. A value of
// another type than its column's keeps its QVariant.
class ResultSet {
public:
    ResultSet();
    explicit ResultSet(QStringList fields);
    ResultSet(const ResultSet& other);
    ResultSet(ResultSet&& other) noexcept;
    ResultSet& operator=(const ResultSet& other);
    ResultSet& operator=(ResultSet&& other) noexcept;
    ~ResultSet();

    // Reads every remaining row of an executed query.
    static ResultSet fromQuery(QSqlQuery& query);

    int rowCount() const { return m_rowCount; }
    int fieldCount() const { return int(m_fields.size()); }
    bool isEmpty() const { return m_rowCount == 0; }
    const QStringList& fields() const { return m_fields; }
    QString fieldName(int column) const { return m_fields.value(column); }

    // Index of a field by name, ignoring case; -1 when there is none.
    int indexOf(const QString& field) const;
    bool hasField(const QString& field) const { return indexOf(field) >= 0; }

    QVariant value(int row, int column) const;
    // Throws std::out_of_range for an unknown field name: a misspelt name is a program error.
    QVariant value(int row, const QString& field) const;
    QVector<QVariant> row(int row) const;

    // The columns as the query or the producer of the rows declares them (their kinds type the
    // cells of an export: a text column's "2024-02-29" stays a text); empty when nobody told.
    // A query's result has its query's columns (describeColumns).
    const QVector<RecordSetColumn>& columns() const { return m_declared; }
    // Declares the columns (as many as fields; std::invalid_argument otherwise, none to forget them).
    void setColumns(QVector<RecordSetColumn> columns);

    // Renames the fields (as many names as fields; std::invalid_argument otherwise): a result
    // whose names the caller knows better than the driver (a staged file's own header).
    void setFieldNames(const QStringList& names);

    void appendRow(const QVector<QVariant>& values);
    // Room for this many rows, when the count is known before they are appended.
    void reserve(int rows);
    void setValue(int row, int column, const QVariant& value);

    // A row appended field by field, each value in its own type (as value() then gives it):
    // one call per field in the fields' order, then endRow().
    void addValue(const QVariant& value);
    void addInteger(qint64 value, bool wide); // a qlonglong, else an int
    void addReal(double value);
    void addDecimal(const Decimal& value);
    void addDate(int julianDay); // a valid date
    void addFlag(bool value);
    void addText(QByteArrayView utf8);
    void endRow();

private:
    struct Column;
    Column& filling();

    QStringList m_fields;
    QVector<Column> m_columns; // implicitly shared, as their values
    QVector<RecordSetColumn> m_declared;
    int m_rowCount = 0;
    int m_filling = 0; // the next field of the row being added
};

} // namespace tarvix::db
