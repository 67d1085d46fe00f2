// Opens a data grid bound to a record set over generated rows (1,000,000 unless --rows says
// otherwise) on each engine (--engine, see --help) and prints the time from opening the record
// set to the grid's first paint, the time to paint the last rows after a jump to the end, and
// the resident memory before and after. Runs offscreen unless a platform is set, and ends by
// itself.

#include "BenchSupport.h"
#include "database/DbError.h"
#include "database/RecordSet.h"
#include "database/Server.h"
#include "widgets/DataGrid.h"
#include "widgets/GridBinding.h"
#include "widgets/RecordSetModel.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QPixmap>
#include <cstdio>

using namespace tarvix;

using bench::report;
using bench::residentKb;

namespace {

void measure(const bench::BenchEngine& engine, int rows)
{
    std::printf("\n%s, %d rows (load average %s)\n", qPrintable(engine.name), rows, qPrintable(bench::loadAverage()));
    const db::Server server(engine.location);
    QElapsedTimer timer;
    timer.start();
    const bench::BenchRows bench(server, engine.who, rows);
    report("generated the rows", timer);
    const db::Database database = bench.database();
    const long before = residentKb();

    timer.restart();
    db::RecordSetOptions options;
    options.sql = QStringLiteral("SELECT Id, Cod, Descriere, Suma, Data FROM Bench_Rows");
    options.orderBy = {{QStringLiteral("Id"), false}};
    auto records = db::RecordSet::open(database, options);
    ui::RecordSetModel model(records.get());
    ui::DataGrid grid;
    ui::BindGridToRecordSet(grid, model, [database] { return database; });
    grid.resize(1000, 700);
    grid.show();
    const QPixmap first = grid.grab();
    report("open to first paint", timer);
    const long afterFirstPaint = residentKb();

    timer.restart();
    grid.setCurrentCell(grid.recordCount() - 1, 1);
    const QPixmap last = grid.grab();
    report("jump to the last row and paint", timer);

    std::printf("rows %d, rows in memory %d, painted %dx%d\n", grid.recordCount(), records->rowsInMemory(),
                first.width(), first.height());
    std::printf("VmRSS before opening %ld kB, after first paint %ld kB (+%ld kB), after the jump %ld kB\n", before,
                afterFirstPaint, afterFirstPaint - before, residentKb());
    Q_UNUSED(last);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times a data grid's first paint and a jump to its end."));
    parser.addHelpOption();
    const QCommandLineOption engineChoice = bench::engineOption();
    const QCommandLineOption rowsOption(QStringLiteral("rows"), QStringLiteral("Rows of the table (default 1000000)."),
                                        QStringLiteral("rows"), QStringLiteral("1000000"));
    parser.addOptions({engineChoice, rowsOption});
    parser.process(app);

    try {
        const int rows = parser.value(rowsOption).toInt();
        if (rows <= 0)
            throw std::invalid_argument("the rows are a positive count");
        const QList<bench::BenchEngine> engines = bench::chooseEngines(parser.value(engineChoice));
        QElapsedTimer timer;
        timer.start();
        {
            // Fonts, style and painting machinery load with the first widget painted: an empty
            // grid takes that cost, so that the numbers below are the rows' own.
            ui::DataGrid warmUp;
            warmUp.resize(1000, 700);
            warmUp.show();
            warmUp.grab();
        }
        report("an empty grid painted", timer);
        for (const bench::BenchEngine& engine : engines)
            measure(engine, rows);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_grid: %s\n", e.what());
        return 1;
    }
    return 0;
}
