#pragma once

#include "RecordSetColumn.h"
#include "core/DecimalFwd.h"

#include <QByteArrayView>
#include <QDate>
#include <QVariant>
#include <QVector>
#include <optional>

namespace tarvix::db {

class EngineCursor;
class ResultSet;

// One row of a record set as a pass over its rows sees it (forEachRow, find): either the row
// the engine's cursor stands on, read field by field as the engine keeps it, or a row held in
// memory. Typed reads make no QVariant; value() gives what RecordSet::value() gives for the
// same row. Valid only while the visitor it is handed to runs.
class RecordSetRowView {
public:
    RecordSetRowView(const QVector<RecordSetColumn>& columns, const QVector<QVariant>& values)
        : m_columns(&columns), m_values(&values) {}
    RecordSetRowView(const QVector<RecordSetColumn>& columns, const EngineCursor& cursor)
        : m_columns(&columns), m_cursor(&cursor) {}

    int columnCount() const { return int(m_columns->size()); }
    const QVector<RecordSetColumn>& columns() const { return *m_columns; }

    bool isNull(int column) const;
    // As RecordSet::value() gives it.
    QVariant value(int column) const;
    // Every value, as RecordSet::value() gives them.
    QVector<QVariant> values() const;
    // A text value (a number or date as its text; empty for Null).
    QString text(int column) const;
    // A text as the engine hands it over, UTF-8, without a copy; nullopt when the row holds
    // this value in another form (a row in memory, a value that is no text).
    std::optional<QByteArrayView> utf8(int column) const;
    // A number, exactly (Decimal::fromVariant of the value); nullopt for Null or a non-number.
    std::optional<Decimal> number(int column) const;
    // An integer (0 for Null or a value that is none).
    qint64 integer(int column) const;
    // A date (a null QDate for Null or a value that is none).
    QDate date(int column) const;
    bool flag(int column) const;

    // Appends the row to `result`, each value as value() gives it.
    void appendTo(ResultSet& result) const;

private:
    const QVector<RecordSetColumn>* m_columns;
    const QVector<QVariant>* m_values = nullptr;
    const EngineCursor* m_cursor = nullptr;
};

} // namespace tarvix::db
