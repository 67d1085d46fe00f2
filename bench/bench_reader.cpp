// The file reader: a delimited file of 200,000 lines and an .xls sheet of 65,536 rows read
// into the buffer by an import model, each against a plain parse of the same file in the same
// run (the text cut into lines and fields with its numbers read; the sheet's cells read through
// the same library), as a ratio; what the plain parse reads is first checked, row by row, against
// the buffer's rows. The .xls is written by python3-xlwt.

#include "BenchSupport.h"
#include "core/Decimal.h"
#include "database/RecordSet.h"

#include "takeover/logic/SourceReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <freexl.h>

#include <cstdio>

using namespace tarvix;
using namespace tarvix::takeover;

namespace {

constexpr int textLines = 200000;
constexpr int sheetRows = 65536;

template <typename Work>
double bestMs(int runs, Work work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

ImportModelColumn column(int n, const QString& field, const QString& format)
{
    ImportModelColumn c;
    c.Numar_Coloana = n;
    c.Dest_ColumnName = field;
    c.Format = format;
    return c;
}

// The plain parse: lines, fields, the number field read, as little as a reader can do.
int plainText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    int rows = 0;
    double sum = 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QString text = QString::fromLatin1(line);
        const QStringList fields = text.split(QLatin1Char(';'));
        QString number = fields.value(2);
        number.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        sum += number.toDouble();
        ++rows;
    }
    return sum > 0 ? rows : 0;
}

// What the plain parse reads, as rows to compare: each line's code and its number, exactly.
QStringList plainTextRows(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList rows;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QStringList fields = QString::fromLatin1(line).split(QLatin1Char(';'));
        QString number = fields.value(2);
        number.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        rows << fields.value(0) + QStringLiteral(" | ") + bench::cellText(Decimal::fromString(number)->toVariant());
    }
    return rows;
}

// The buffer's rows as the same text: the code and the number read.
QStringList bufferText(const db::RecordSet& buffer, const QStringList& fields)
{
    QStringList rows;
    QList<int> at;
    for (const QString& field : fields)
        if (!buffer.fieldNames().contains(field))
            throw std::runtime_error(("the buffer has no field " + field + "; its fields: "
                                      + buffer.fieldNames().join(QStringLiteral(", ")))
                                         .toStdString());
        else
            at << buffer.columnIndex(field);
    for (int r = 0; r < buffer.rowCount(); ++r) {
        QStringList cells;
        for (const int c : std::as_const(at))
            cells << bench::cellText(buffer.value(r, c));
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
}

// The sheet's first column below its heading, as the plain parse reads it.
QStringList plainSheetCodes(const QString& path)
{
    const void* handle = nullptr;
    if (freexl_open(path.toLocal8Bit().constData(), &handle) != FREEXL_OK)
        return {};
    freexl_select_active_worksheet(handle, 0);
    unsigned int rows = 0;
    unsigned short columns = 0;
    freexl_worksheet_dimensions(handle, &rows, &columns);
    QStringList codes;
    for (unsigned int r = 1; r < rows; ++r) {
        FreeXL_CellValue v;
        if (freexl_get_cell_value(handle, r, 0, &v) == FREEXL_OK
            && (v.type == FREEXL_CELL_TEXT || v.type == FREEXL_CELL_SST_TEXT))
            codes << QString::fromUtf8(v.value.text_value);
        else
            codes << QStringLiteral("NULL");
    }
    freexl_close(handle);
    return codes;
}

int plainSheet(const QString& path)
{
    const void* handle = nullptr;
    if (freexl_open(path.toLocal8Bit().constData(), &handle) != FREEXL_OK)
        return 0;
    freexl_select_active_worksheet(handle, 0);
    unsigned int rows = 0;
    unsigned short columns = 0;
    freexl_worksheet_dimensions(handle, &rows, &columns);
    int cells = 0;
    for (unsigned int r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(handle, r, c, &v) == FREEXL_OK && v.type != FREEXL_CELL_NULL)
                ++cells;
        }
    freexl_close(handle);
    return int(rows);
}

} // namespace

int measure();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        return measure();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_reader: %s\n", e.what());
        return 1;
    }
}

int measure()
{
    QTemporaryDir dir;
    const int runs = 3;
    std::printf("best of %d runs each (load average %s)\n", runs, qPrintable(bench::loadAverage()));

    const QString text = dir.filePath(QStringLiteral("Facturi.csv"));
    {
        QFile f(text);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        for (int i = 0; i < textLines; ++i)
            f.write(QStringLiteral("ART-%1;Denumire articol %1;%2.%3,%4;%5\n")
                        .arg(i)
                        .arg(1 + i % 9)
                        .arg(i % 1000, 3, 10, QLatin1Char('0'))
                        .arg(i % 100, 2, 10, QLatin1Char('0'))
                        .arg(i % 17)
                        .toLatin1());
    }
    ImportModel model;
    model.Nume_Structura = QStringLiteral("Bench");
    model.Tip_Fisier = QStringLiteral("TEXT");
    model.Structura = QStringLiteral("DELIMITATA");
    model.Delimitator = QStringLiteral(";");
    model.Format_Nr = QStringLiteral("RO");
    model.columns = {column(1, QStringLiteral("Cod_MA_PF"), QStringLiteral("TEXT")),
                     column(3, QStringLiteral("Pret"), QStringLiteral("NUMBER"))};
    ReaderSettings settings;
    int bufferRows = 0;
    const double readerText = bestMs(runs, [&] { bufferRows = readSource(model, text, QString(), settings)->rowCount(); });
    int plainRows = 0;
    const double plain = bestMs(runs, [&] { plainRows = plainText(text); });
    bench::requireSameRows(QStringLiteral("the delimited text's codes and numbers"), plainTextRows(text),
                           bufferText(*readSource(model, text, QString(), settings),
                                      {QStringLiteral("F1"), QStringLiteral("F3")}));
    std::printf("%-34s %10.1f ms   plain parse %10.1f ms   ratio %.1fx   rows %d / %d\n", "delimited text into the buffer",
                readerText, plain, readerText / plain, bufferRows, plainRows);

    const QString sheet = dir.filePath(QStringLiteral("Lista.xls"));
    const QString script = QStringLiteral(
        "import sys, xlwt\n"
        "b = xlwt.Workbook(); s = b.add_sheet('Sheet1')\n"
        "for c, n in enumerate(['Cod', 'Denumire', 'Pret', 'Cant']): s.write(0, c, n)\n"
        "for r in range(1, %1):\n"
        "    s.write(r, 0, 'ART-%d' % r); s.write(r, 1, 'Denumire %d' % r); s.write(r, 2, r * 1.25); s.write(r, 3, r % 17)\n"
        "b.save(sys.argv[1])\n")
                               .arg(sheetRows);
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, sheet}) != 0) {
        std::fprintf(stderr, "bench_reader: python3-xlwt could not write the sheet\n");
        return 1;
    }
    ImportModel workbook;
    workbook.Nume_Structura = QStringLiteral("Bench");
    workbook.Tip_Fisier = QStringLiteral("EXCEL");
    workbook.columns = {column(1, QStringLiteral("Cod_MA_PF"), QStringLiteral("TEXT"))};
    const double readerSheet =
        bestMs(runs, [&] { bufferRows = readSource(workbook, sheet, QStringLiteral("Sheet1"), settings)->rowCount(); });
    const double plainXls = bestMs(runs, [&] { plainRows = plainSheet(sheet); });
    bench::requireSameRows(QStringLiteral("the sheet's codes"), plainSheetCodes(sheet),
                           bufferText(*readSource(workbook, sheet, QStringLiteral("Sheet1"), settings),
                                      {QStringLiteral("Cod")}));
    std::printf("%-34s %10.1f ms   plain parse %10.1f ms   ratio %.1fx   rows %d / %d\n", ".xls sheet into the buffer",
                readerSheet, plainXls, readerSheet / plainXls, bufferRows, plainRows);
    std::printf("peak resident memory %ld MB\n", bench::peakResidentKb() / 1024);
    return 0;
}
