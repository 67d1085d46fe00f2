#include "SourceIsolation.h"
#include "SourceStaging.h"
#include "SourceText.h"
#include "XlsBook.h"

#include "core/CellFormat.h"
#include "core/FileHelpers.h"
#include "core/XlsxReader.h"

#include <QDataStream>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QIODevice>
#include <QTime>

#include <cmath>

namespace tarvix::takeover {

namespace {

// The columns a sheet may fill to be staged: past them, a sheet is refused before any of its
// rows is made (a few kilobytes may name cells in the last column of the grid).
constexpr int maxSheetColumns = 1000;
// What the .xls reading may take in its child process, beyond the program's own memory.
constexpr qint64 sheetLibraryMemory = qint64(512) << 20;

// A number cell as the buffer keeps it: a whole number when it is one, else a fraction.
QVariant numberValue(double d)
{
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15)
        return QVariant(qlonglong(d));
    return QVariant(d);
}

// A first-row cell as a field name.
QString numberText(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return v.toString();
    }
}

QString sheetTable(const QString& sheet)
{
    return sheet + QLatin1Char('$');
}

// Stages a sheet's cells, its first row naming the fields. The widest row and the last row
// are known from the cells before any row is made: a sheet past maxSheetColumns, or whose grid
// (every row as wide as the widest, as the staging table holds it) would pass the buffer's
// memory, costs nothing more. A few kilobytes may name a cell far down and far right.
void stageSheet(StagedSource& staged, const QString& path, const QString& sheet, const XlsxReader::Rows& rows,
                const ReaderLimits& limits)
{
    int width = 0;
    for (const XlsxReader::Rows::Cell& cell : rows.cells())
        width = qMax(width, cell.column + 1);
    if (width > maxSheetColumns)
        throw FileError(FileProblem(path, QStringLiteral("foaia %1 are celule completate pana in coloana %2; se citesc cel mult %3 coloane")
                                              .arg(sheet)
                                              .arg(CellReference(0, width - 1).chopped(1))
                                              .arg(maxSheetColumns)));
    // As the staging counts a value that is no text (16 bytes) and a row (32 bytes).
    const qint64 gridBytes = qint64(rows.size()) * (32 + 16 * qint64(width));
    if (gridBytes > limits.bufferBytes)
        throw FileError(FileProblem(path, QStringLiteral("foaia %1 are %2 randuri si %3 coloane, care depasesc memoria maxima a "
                                                         "tamponului (%4 MB)")
                                              .arg(sheet)
                                              .arg(rows.size())
                                              .arg(width)
                                              .arg(limits.bufferBytes >> 20)));
    QStringList names;
    const XlsxReader::Row first = rows.value(0);
    for (int c = 0; c < width; ++c) {
        const QVariant v = first.value(c);
        names << (v.isValid() ? numberText(v) : QString());
    }
    staged.beginTable(sheetTable(sheet), names);
    for (qsizetype r = 1; r < rows.size(); ++r) {
        XlsxReader::Row row = rows.at(r);
        for (QVariant& v : row)
            if (v.typeId() == QMetaType::Double)
                v = numberValue(v.toDouble());
        staged.addRow(row);
    }
    staged.endTable();
}

// The cells of a sheet as the child process sends them: their count, then each cell's row,
// column, kind and value (a number, a text, a yes/no, a date or a date and time).
enum SentKind : quint8 { SentNumber, SentText, SentFlag, SentDate, SentDateTime };

QByteArray sentCells(const QString& name, const XlsxReader::Rows& rows)
{
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    stream << name << qint64(rows.cells().size());
    for (const XlsxReader::Rows::Cell& cell : rows.cells()) {
        stream << qint32(cell.row) << qint32(cell.column);
        switch (cell.value.typeId()) {
        case QMetaType::Double:
            stream << quint8(SentNumber) << cell.value.toDouble();
            break;
        case QMetaType::Bool:
            stream << quint8(SentFlag) << cell.value.toBool();
            break;
        case QMetaType::QDate:
            stream << quint8(SentDate) << qint64(cell.value.toDate().toJulianDay());
            break;
        case QMetaType::QDateTime:
            stream << quint8(SentDateTime) << cell.value.toDateTime();
            break;
        default:
            stream << quint8(SentText) << cell.value.toString();
            break;
        }
    }
    return out;
}

XlsxReader::Rows receivedCells(const QByteArray& bytes, const QString& path)
{
    QDataStream stream(bytes);
    QString name;
    qint64 count = 0;
    stream >> name >> count;
    if (stream.status() != QDataStream::Ok || count < 0 || count > XlsBook::MaxCells)
        throw FileError(FileProblem(path, QStringLiteral("nu poate fi citit")));
    QVector<XlsxReader::Rows::Cell> cells;
    cells.reserve(count);
    for (qint64 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        qint32 row = 0;
        qint32 column = 0;
        quint8 kind = 0;
        stream >> row >> column >> kind;
        QVariant value;
        switch (kind) {
        case SentNumber: {
            double d = 0;
            stream >> d;
            value = d;
            break;
        }
        case SentFlag: {
            bool b = false;
            stream >> b;
            value = b;
            break;
        }
        case SentDate: {
            qint64 day = 0;
            stream >> day;
            value = QDate::fromJulianDay(day);
            break;
        }
        case SentDateTime: {
            QDateTime t;
            stream >> t;
            value = t;
            break;
        }
        case SentText: {
            QString t;
            stream >> t;
            value = t;
            break;
        }
        default:
            throw FileError(FileProblem(path, QStringLiteral("nu poate fi citit")));
        }
        cells.append({row, column, std::move(value)});
    }
    if (stream.status() != QDataStream::Ok)
        throw FileError(FileProblem(path, QStringLiteral("nu poate fi citit")));
    return XlsxReader::Rows::fromCells(std::move(cells));
}

} // namespace

void StageXlsSheet(StagedSource& staged, const QString& path, const QString& sheet, const ReaderSettings& settings)
{
    CheckSourceFile(path, settings.limits);
    // The file is read in a child process: whatever a damaged file makes of the reading, it
    // ends there, within its memory and time.
    const QByteArray bytes = RunIsolated(path, sheetLibraryMemory, settings.limits.queryTimeoutMs, [&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw FileError(FileProblem(path, QStringLiteral("nu poate fi deschis")));
        const XlsSheet read = XlsBook::readSheet(file.readAll(), path, sheet);
        return sentCells(read.name, read.rows);
    });
    stageSheet(staged, path, sheet, receivedCells(bytes, path), settings.limits);
}

void StageXlsxSheet(StagedSource& staged, const QString& path, const QString& sheet, const ReaderSettings& settings)
{
    CheckSourceFile(path, settings.limits);
    bool found = false;
    for (const QString& name : XlsxReader::sheetNames(path))
        found = found || name.compare(sheet, Qt::CaseInsensitive) == 0;
    if (!found)
        throw FileError(FileProblem(path, QStringLiteral("nu are foaia %1").arg(sheet)));
    // A formula without a calculated result reads as an empty cell, as one whose result is an
    // empty text (which the suites write alike, "<v></v>").
    stageSheet(staged, path, sheet, XlsxReader::readSheet(path, sheet, nullptr, true), settings.limits);
}

} // namespace tarvix::takeover
