/*
 * Turns values from different sources into plain texts, so that tests can compare whole tables as
 * string lists and a mismatch prints readably. The typedRows overloads pass each cell through
 * typedValue, so a record set, a query result and hand-written rows with the same typed content
 * give equal lists. The other pair serves comparison with a CSV export: suiteCsvRows splits the
 * file into fields and suiteShown writes a value in that notation, without its type.
 */
#pragma once

#include "database/RecordSet.h"
#include "database/ResultSet.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace tarvix::test {

// A value with its type, so that a comparison tells 10 from 10.0 and "10".
inline QString typedValue(const QVariant& v)
{
    // Invalid and null variants share one text, whatever type the null carries; an empty text that
    // is not null gives "text " instead.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("null");
    switch (v.typeId()) {
    // Both integer widths share a tag, so a 32-bit 1 and a 64-bit 1 both give "whole 1".
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QStringLiteral("whole ") + QString::number(v.toLongLong());
    case QMetaType::Double:
        // The shortest digits that read back as the same double: 10.0 gives "fraction 10", which
        // only the tag tells from "whole 10".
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

// The rows of an office suite's CSV export (comma separated, UTF-8, texts quoted when they must
// be, a doubled quote inside a quoted text read as one).
inline QVector<QStringList> suiteCsvRows(const QString& path)
{
    QFile file(path);
    // Aborts the test program, so an unreadable export can't pass for an empty one.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QVector<QStringList> rows;
    const QString text = QString::fromUtf8(file.readAll());
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Starting with one empty field makes "a,,b" three fields.
        QStringList fields{QString()};
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            // The doubled quote must be tested before the single one, which would toggle the
            // state: "a ""b"", c",d gives the fields a "b", c and d.
            if (c == u'"' && quoted && i + 1 < line.size() && line.at(i + 1) == u'"')
                fields.last() += line.at(++i);
            else if (c == u'"')
                quoted = !quoted;
            else if (c == u',' && !quoted)
                fields << QString();
            else if (c != u'\r' || quoted)
                fields.last() += c;
        }
        rows << fields;
    }
    return rows;
}

// A value as the suite shows it in its export.
inline QString suiteShown(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::Double:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives 0.3 here, but
        // 0.30000000000000004 in typedValue.
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

} // namespace tarvix::test
