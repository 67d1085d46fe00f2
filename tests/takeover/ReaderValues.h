#pragma once

#include "database/RecordSet.h"
#include "database/ResultSet.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QVariant>

namespace tarvix::test {

// A value with its type, so that a comparison tells 10 from 10.0 and "10".
inline QString typedValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("null");
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QStringLiteral("whole ") + QString::number(v.toLongLong());
    case QMetaType::Double:
        return QStringLiteral("fraction ") + QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
        return QStringLiteral("date ") + v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return QStringLiteral("datetime ") + v.toDateTime().toString(Qt::ISODate);
    case QMetaType::Bool:
        return QStringLiteral("flag ") + (v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    case QMetaType::QString:
        return QStringLiteral("text ") + v.toString();
    default:
        return QString::fromLatin1(v.typeName()) + QLatin1Char(' ') + v.toString();
    }
}

// The rows of a record set, one text per row: its typed values joined by " | ".
inline QStringList typedRows(const db::RecordSet& records)
{
    QStringList rows;
    for (int r = 0; r < records.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < records.columnCount(); ++c)
            cells << typedValue(records.value(r, c));
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
}

inline QStringList typedRows(const db::ResultSet& records)
{
    QStringList rows;
    for (int r = 0; r < records.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < records.fieldCount(); ++c)
            cells << typedValue(records.value(r, c));
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
}

inline QStringList typedRows(const QVector<QVector<QVariant>>& values)
{
    QStringList rows;
    for (const auto& row : values) {
        QStringList cells;
        for (const QVariant& v : row)
            cells << typedValue(v);
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
}

} // namespace tarvix::test
