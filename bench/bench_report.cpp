// Measures the report engine without a database (offscreen):
//  - a sub-report linked to its main rows: 1,000 main rows with 10,000 sub-report rows, and
//     four times as many of both, laid out whole; the ratio of the two times shows whether the
//     layout grows linearly with the rows (about 4) or worse;
//  - 100,000 detail rows, each with its linked sub-report row, written to a PDF file with
//     "Pagina N din M" on every page: pages per second and the peak resident memory against
//     the memory the rows themselves take.
// --rows sets the detail rows of the second measure.

#include "BenchSupport.h"
#include "reports/logic/ReportDefinition.h"
#include "reports/logic/ReportLayout.h"
#include "reports/logic/ReportRender.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace tarvix;
using namespace tarvix::reports;

namespace {

const char* const kDefinitions = R"(<Reports>
<Report><Name>Intrari</Name>
  <Sections>
    <Section><Name>Page Header</Name><Height>300</Height></Section>
    <Section><Name>Detail</Name><Height>550</Height></Section>
    <Section><Name>Page Footer</Name><Height>300</Height></Section>
  </Sections>
  <Fields>
    <Field><Name>Cap</Name><Section>Page Header</Section><Text>Intrare / Articol / Cantitate</Text><Width>6000</Width><Height>300</Height></Field>
    <Field><Name>Numar</Name><Text>Numar</Text><Calculated>-1</Calculated><Width>1500</Width><Height>300</Height></Field>
    <Field><Name>Denumire</Name><Text>Denumire</Text><Calculated>-1</Calculated><Left>1500</Left><Width>4000</Width><Height>300</Height></Field>
    <Field><Name>Cantitate</Name><Text>Cantitate</Text><Calculated>-1</Calculated><Format>##,##0.000</Format><Left>5500</Left><Width>1500</Width><Height>300</Height><Align>6</Align></Field>
    <Field><Name>Consum</Name><Text>Numar_Intrare = Numar</Text><Left>500</Left><Top>300</Top><Width>6000</Width><Height>250</Height><CanGrow>-1</CanGrow></Field>
    <Field><Name>Pagina</Name><Section>Page Footer</Section><Text>Pagina {Page} din {Pages}</Text><PageNumbers>-1</PageNumbers><Width>3000</Width><Height>300</Height></Field>
  </Fields>
</Report>
<Report><Name>Consum</Name>
  <Sections><Section><Name>Detail</Name><Height>250</Height></Section></Sections>
  <Fields>
    <Field><Name>Document</Name><Text>Document</Text><Calculated>-1</Calculated><Width>2000</Width><Height>250</Height></Field>
    <Field><Name>Consumat</Name><Text>Consumat</Text><Calculated>-1</Calculated><Format>##,##0.000</Format><Left>2000</Left><Width>1500</Width><Height>250</Height><Align>6</Align></Field>
  </Fields>
</Report>
</Reports>)";

struct Rows {
    std::shared_ptr<const ReportRows> main;
    std::shared_ptr<const ReportRows> sub;
};

// `mainRows` entries and `subRows` consumption rows spread over them, in another order than
// the entries (as one procedure of the whole request returns them).
Rows makeRows(int mainRows, int subRows)
{
    db::ResultSet main(QStringList{"Numar", "Denumire", "Cantitate"});
    main.reserve(mainRows);
    for (int i = 0; i < mainRows; ++i)
        main.appendRow(
            {QStringLiteral("E%1").arg(i), QStringLiteral("Articol de test %1").arg(i % 97), 1000.0 + i / 8.0});
    db::ResultSet sub(QStringList{"Numar_Intrare", "Document", "Consumat"});
    sub.reserve(subRows);
    for (int j = 0; j < subRows; ++j)
        sub.appendRow({QStringLiteral("E%1").arg(j % mainRows), QStringLiteral("D%1").arg(j), j / 4.0});
    return {rowsOf(std::move(main)), rowsOf(std::move(sub))};
}

std::unique_ptr<ReportLayout> layoutOf(const ReportFile& file, const Rows& rows)
{
    ReportData data;
    data.main = rows.main;
    data.attach(QStringLiteral("Consum"), file.report(QStringLiteral("Consum")), rows.sub);
    return std::make_unique<ReportLayout>(file.report(QStringLiteral("Intrari")), data);
}

// The best of three whole layouts, in milliseconds.
double layoutMs(const ReportFile& file, const Rows& rows, int* pages)
{
    double best = 0;
    for (int run = 0; run < 3; ++run) {
        const double ms = bench::millisecondsOf([&] {
            const auto layout = layoutOf(file, rows);
            *pages = layout->pageCount();
        });
        best = run == 0 ? ms : std::min(best, ms);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption rowsOption(QStringLiteral("rows"),
                                        QStringLiteral("Detail rows of the PDF measure (100000)."),
                                        QStringLiteral("rows"), QStringLiteral("100000"));
    parser.addOption(rowsOption);
    parser.process(app);
    const int pdfRows = std::max(1, parser.value(rowsOption).toInt());
    std::printf("report engine (load average %s)\n", qPrintable(bench::loadAverage()));

    const ReportFile file = ReportFile::parse(QByteArray(kDefinitions), QString(), QStringLiteral("bench"));

    // A long report to PDF, first, so that the peak memory is its own.
    const long before = bench::residentKb();
    const Rows rows = makeRows(pdfRows, pdfRows);
    const long withRows = bench::residentKb();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench_report.pdf"));
    int pages = 0;
    const double ms = bench::millisecondsOf([&] { pages = writePdf(*layoutOf(file, rows), path); });
    std::printf("PDF of %d detail rows with a sub-report: %d pages in %.0f ms, %.0f pages/s, %.1f MB\n", pdfRows, pages,
                ms, pages / (ms / 1000.0), QFileInfo(path).size() / 1e6);
    std::printf("resident memory: %ld kB before the rows, %ld kB with the rows (+%ld kB), peak %ld kB "
                "(the writing added at most %ld kB)\n",
                before, withRows, withRows - before, bench::peakResidentKb(), bench::peakResidentKb() - withRows);
    // Linear in the rows.
    int pages1 = 0;
    int pages4 = 0;
    const double base = layoutMs(file, makeRows(1000, 10000), &pages1);
    const double four = layoutMs(file, makeRows(4000, 40000), &pages4);
    std::printf("\nsub-report layout, 1,000 main / 10,000 sub rows: %8.1f ms, %d pages\n", base, pages1);
    std::printf("sub-report layout, 4,000 main / 40,000 sub rows: %8.1f ms, %d pages\n", four, pages4);
    std::printf("ratio for 4x the rows: %.2f (linear: about 4)\n", four / base);

    return 0;
}
