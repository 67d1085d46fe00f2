#include "SentSheet.h"
#include "SourceIsolation.h"
#include "SourceStaging.h"
#include "SourceText.h"
#include "XlsBook.h"

#include "core/CellFormat.h"
#include "core/FileHelpers.h"
#include "core/XlsxReader.h"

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

// The rows of a sheet read in this process, one after another.
class HeldRows {
public:
    explicit HeldRows(const XlsxReader::Rows& rows) : m_rows(rows)
    {
        for (const XlsxReader::Rows::Cell& cell : rows.cells())
            m_width = qMax(m_width, cell.column + 1);
    }
    qsizetype height() const { return m_rows.size(); }
    int width() const { return m_width; }
    void nextRow(XlsxReader::Row& row) { row = m_rows.at(m_next++); }

private:
    const XlsxReader::Rows& m_rows;
    int m_width = 0;
    qsizetype m_next = 0;
};

// Stages a sheet's rows, its first row naming the fields. The widest row and the last row
// are known before any row is made: a sheet past maxSheetColumns, or whose grid (every row as
// wide as the widest, as the staging table holds it) would pass the buffer's memory, costs
// nothing more. A few kilobytes may name a cell far down and far right.
template <typename SheetRows>
void stageSheet(StagedSource& staged, const QString& path, const QString& sheet, SheetRows& rows, const ReaderLimits& limits)
{
    const int width = rows.width();
    if (width > maxSheetColumns)
        throw FileError(FileProblem(path, QStringLiteral("foaia %1 are celule completate pana in coloana %2; se citesc cel mult %3 coloane")
                                              .arg(sheet)
                                              .arg(CellReference(0, width - 1).chopped(1))
                                              .arg(maxSheetColumns)));
    // As the staging counts a value that is no text (16 bytes) and a row (32 bytes).
    const qint64 gridBytes = qint64(rows.height()) * (32 + 16 * qint64(width));
    if (gridBytes > limits.bufferBytes)
        throw FileError(FileProblem(path, QStringLiteral("foaia %1 are %2 randuri si %3 coloane, care depasesc memoria maxima a "
                                                         "tamponului (%4 MB)")
                                              .arg(sheet)
                                              .arg(rows.height())
                                              .arg(width)
                                              .arg(limits.bufferBytes >> 20)));
    XlsxReader::Row row;
    if (rows.height() > 0)
        rows.nextRow(row);
    QStringList names;
    for (int c = 0; c < width; ++c) {
        const QVariant v = row.value(c);
        names << (v.isValid() ? numberText(v) : QString());
    }
    staged.beginTable(sheetTable(sheet), names);
    for (qsizetype r = 1; r < rows.height(); ++r) {
        rows.nextRow(row);
        for (QVariant& v : row)
            if (v.typeId() == QMetaType::Double)
                v = numberValue(v.toDouble());
        staged.addRow(row);
    }
    staged.endTable();
}

} // namespace

namespace {

// The named sheet of the .xls at `path` as the block of its cells.
QByteArray xlsSheetBlock(const QString& path, const QString& sheet)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(FileProblem(path, QStringLiteral("nu poate fi deschis")));
    // The file's pages as they are, without a copy of them.
    const qint64 size = file.size();
    const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    const QByteArray bytes = mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(size))
                                    : file.readAll();
    return SheetCellsBlock(XlsBook::readSheet(bytes, path, sheet).rows);
}

constexpr char xlsReader[] = "xls";

// The program started as the .xls reading process serves it before anything else of it starts:
// the C library calls each start-up function with the program's arguments.
[[gnu::constructor, gnu::used]] void serveXlsReader(int argc, char** argv, char**)
{
    ServeReaderProcess(argc, argv, xlsReader, [](const QStringList& arguments) {
        return xlsSheetBlock(arguments.value(0), arguments.value(1));
    });
}

} // namespace

void StageXlsSheet(StagedSource& staged, const QString& path, const QString& sheet, const ReaderSettings& settings)
{
    CheckSourceFile(path, settings.limits);
    // The file is read in a process of its own: whatever a damaged file makes of the reading,
    // it ends there, within its memory and time.
    const QByteArray bytes = RunReaderProcess(path, sheetLibraryMemory, settings.limits.queryTimeoutMs, xlsReader,
                                              {path, sheet}, [&] { return xlsSheetBlock(path, sheet); });
    SentSheet rows(bytes, path);
    stageSheet(staged, path, sheet, rows, settings.limits);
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
    const XlsxReader::Rows cells = XlsxReader::readSheet(path, sheet, nullptr, true);
    HeldRows rows(cells);
    stageSheet(staged, path, sheet, rows, settings.limits);
}

} // namespace tarvix::takeover
