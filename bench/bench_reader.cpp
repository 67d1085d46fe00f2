// The file reader: a delimited file of 200,000 lines, and an .xls and an .xlsx sheet of 65,536
// rows, read into the buffer by an import model, each against a lower bound in the same run, as
// the paired median of the ratios of CPU time (the process's and its children's, the .xls being
// read in a process of its own) over 5 rounds:
// - the text cut into lines and fields with its numbers read;
// - a sheet parsed by its reader in this process (XlsBook, XlsxReader) and its cells written
//   into the same staging table the model's query reads; the bench checks that the buffer holds
//   those cells, row by row.
// The .xls is written by python3-xlwt, the .xlsx by libxlsxwriter, both of the same rows.

#include "BenchSupport.h"

#include "core/XlsxReader.h"
#include "takeover/logic/SourceIsolation.h"
#include "takeover/logic/SourceReader.h"
#include "takeover/logic/Staging.h"
#include "takeover/logic/XlsBook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <sys/resource.h>

#include <cstdio>

using namespace tarvix;
using namespace tarvix::takeover;

namespace {

constexpr int textLines = 200000;
constexpr int sheetRows = 65536;

// CPU milliseconds of this process and of the children it waited for.
double cpuMs()
{
    double ms = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage u{};
        getrusage(who, &u);
        ms += (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
    }
    return ms;
}

// The CPU time of one run of `work`.
template <typename Work>
double timedMs(Work work)
{
    const double before = cpuMs();
    work();
    return cpuMs() - before;
}

constexpr int rounds = 5;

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

// The delimited file's lower bound: the plain parse, and the same cells (texts, the number
// field read) written into the same in-memory staging table the model's query reads.
std::unique_ptr<StagedSource> plainStaged(const QString& path, const ReaderSettings& settings)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    auto staged = std::make_unique<StagedSource>(path, settings.limits);
    staged->beginTable(QStringLiteral("Facturi_Nou.txt"),
                       {QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3"), QStringLiteral("F4")});
    QVector<QVariant> row(4);
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QStringList fields = QString::fromLatin1(line).split(QLatin1Char(';'));
        QString number = fields.value(2);
        number.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        row[0] = fields.value(0);
        row[1] = fields.value(1);
        row[2] = number.toDouble();
        row[3] = fields.value(3);
        staged->addRow(row);
    }
    staged->endTable();
    return staged;
}

// The lower bound of a sheet: its cells as the reader parses them, written into the staging
// table the model's query reads (the first row naming the fields), in this process. Gives the
// staged rows, read back as the query reads them.
db::ResultSet plainSheet(const QString& path, bool xls)
{
    XlsxReader::Rows rows;
    if (xls) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        rows = XlsBook::readSheet(f.readAll(), path, QStringLiteral("Sheet1")).rows;
    } else {
        rows = XlsxReader::readSheet(path, QStringLiteral("Sheet1"), nullptr, true);
    }
    StagedSource staged(path, ReaderLimits());
    QStringList names;
    for (const QVariant& v : rows.first())
        names << v.toString();
    staged.beginTable(QStringLiteral("Sheet1$"), names);
    for (qsizetype r = 1; r < rows.size(); ++r)
        staged.addRow(rows.at(r));
    staged.endTable();
    return staged.query(QStringLiteral("SELECT * FROM [Sheet1$]"));
}

// Whether the buffer holds the staged cells, row by row (numbers compared as numbers).
bool sameCells(const db::RecordSet& buffer, const db::ResultSet& staged)
{
    if (buffer.rowCount() != staged.rowCount() || buffer.columnCount() != staged.fieldCount())
        return false;
    for (int r = 0; r < staged.rowCount(); ++r)
        for (int c = 0; c < staged.fieldCount(); ++c) {
            const QVariant a = buffer.value(r, c);
            const QVariant b = staged.value(r, c);
            const bool numbers = a.canConvert<double>() && b.canConvert<double>() && a.typeId() != QMetaType::QString;
            if (numbers ? a.toDouble() != b.toDouble() : a.toString() != b.toString())
                return false;
        }
    return true;
}

void writeXlsx(const QString& path)
{
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* s = workbook_add_worksheet(book, "Sheet1");
    const char* names[] = {"Cod", "Denumire", "Pret", "Cant"};
    for (int c = 0; c < 4; ++c)
        worksheet_write_string(s, 0, lxw_col_t(c), names[c], nullptr);
    for (int r = 1; r < sheetRows; ++r) {
        worksheet_write_string(s, lxw_row_t(r), 0, QByteArray("ART-" + QByteArray::number(r)).constData(), nullptr);
        worksheet_write_string(s, lxw_row_t(r), 1, QByteArray("Denumire " + QByteArray::number(r)).constData(), nullptr);
        worksheet_write_number(s, lxw_row_t(r), 2, r * 1.25, nullptr);
        worksheet_write_number(s, lxw_row_t(r), 3, r % 17, nullptr);
    }
    workbook_close(book);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    std::printf("paired medians of %d rounds, CPU time of this process and its children (load average %s)\n", rounds,
                qPrintable(bench::loadAverage()));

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
    int plainRows = 0;
    bench::PairedRuns plain;
    for (int i = 0; i < rounds; ++i)
        plain.runRound([&] { return timedMs([&] { bufferRows = readSource(model, text, QString(), settings)->rowCount(); }); },
                       [&] { return timedMs([&] { plainRows = plainText(text); }); }, [] {});
    std::printf("%-34s %10.1f ms   plain parse %10.1f ms   ratio %.1fx   rows %d / %d\n", "delimited text into the buffer",
                plain.programMs(), plain.baselineMs(), plain.ratio(), bufferRows, plainRows);
    std::unique_ptr<StagedSource> lowerBound;
    bench::PairedRuns staging;
    for (int i = 0; i < rounds; ++i)
        staging.runRound([&] { return timedMs([&] { readSource(model, text, QString(), settings); }); },
                         [&] { return timedMs([&] { lowerBound = plainStaged(text, settings); }); }, [] {});
    const BufferRecordset textBuffer = readSource(model, text, QString(), settings);
    if (!lowerBound || !sameCells(*textBuffer, lowerBound->query(QStringLiteral("SELECT * FROM [Facturi_Nou.txt]")))) {
        std::fprintf(stderr, "bench_reader: the reader and its lower bound read different cells\n");
        return 1;
    }
    std::printf("%-34s %10.1f ms   parse + staging %10.1f ms   ratio %.1fx   (rounds %s; same cells)\n",
                "delimited text against staging", staging.programMs(), staging.baselineMs(), staging.ratio(),
                qPrintable(staging.rounds()));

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
    const QString sheetX = dir.filePath(QStringLiteral("Lista.xlsx"));
    writeXlsx(sheetX);
    ImportModel workbook;
    workbook.Nume_Structura = QStringLiteral("Bench");
    workbook.Tip_Fisier = QStringLiteral("EXCEL");
    workbook.columns = {column(1, QStringLiteral("Cod_MA_PF"), QStringLiteral("TEXT"))};
    for (const auto& [label, path, xls] : {std::tuple{".xls sheet into the buffer", sheet, true},
                                           std::tuple{".xlsx sheet into the buffer", sheetX, false}}) {
        BufferRecordset buffer;
        db::ResultSet staged;
        bench::PairedRuns paired;
        for (int i = 0; i < rounds; ++i)
            paired.runRound([&] { return timedMs([&] { buffer = readSource(workbook, path, QStringLiteral("Sheet1"), settings); }); },
                            [&] { return timedMs([&] { staged = plainSheet(path, xls); }); }, [] {});
        // The same reading without the process of its own, which an .xls is read in: what the
        // isolation costs.
        SetIsolationEnabled(false);
        bench::PairedRuns inProcess;
        for (int i = 0; i < rounds; ++i)
            inProcess.runRound([&] { return timedMs([&] { buffer = readSource(workbook, path, QStringLiteral("Sheet1"), settings); }); },
                               [&] { return timedMs([&] { staged = plainSheet(path, xls); }); }, [] {});
        SetIsolationEnabled(true);
        buffer = readSource(workbook, path, QStringLiteral("Sheet1"), settings);
        std::printf("%-34s %10.1f ms   parse + staging %10.1f ms   ratio %.1fx (rounds %s; in this process %.1fx)   "
                    "rows %d / %d, %s\n",
                    label, paired.programMs(), paired.baselineMs(), paired.ratio(), qPrintable(paired.rounds()),
                    inProcess.ratio(), buffer->rowCount(), staged.rowCount(),
                    sameCells(*buffer, staged) ? "the same cells" : "CELLS DIFFER");
    }
    std::printf("peak resident memory %ld MB\n", bench::peakResidentKb() / 1024);
    return 0;
}
