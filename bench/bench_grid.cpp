// Opens a data grid bound to a record set over generated rows (1,000,000 unless --rows says
// otherwise) on each engine (--engine, see --help) and prints the time from opening the record
// set to the grid's first paint beside the engine's C API counting the rows and reading the first
// page, the time to paint the last rows after a jump to the end beside the C API reading the last
// page, their ratios (paired medians of rounds that alternate the grid's run and the engine's: 5
// for the first paint, 15 for the jump, each on a grid just opened), the 1-minute load and the
// resident memory. --cycles N then times N jumps and N
// paints in place on one grid in this thread's CPU time, for a profile. Runs offscreen unless a
// platform is set, and ends by itself.

#include "BenchSupport.h"
#include "BenchTable.h"
#include "RawEngine.h"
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
#include <ctime>
#include <limits>

using namespace tarvix;

using bench::report;
using bench::residentKb;

namespace {

// Jumps measured, each on a grid just opened: a single jump is short, and this machine's processors
// change speed, up to twofold, from one second to the next.
constexpr int repeatedRuns = 15;
// Rounds of the first paint, each on a grid just opened.
constexpr int pairedRounds = 5;

// CPU time of this thread in milliseconds: what a profile of many cycles should weigh, as
// the wall time of one cycle swings with the machine's load.
double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The two loops of --cycles, each a function of its own so that a profiler can count each
// alone (valgrind --tool=callgrind --toggle-collect='*jumpAndPaint*').
Q_NEVER_INLINE void jumpAndPaint(ui::DataGrid& grid, int count, int cycles)
{
    for (int cycle = 0; cycle < cycles; ++cycle) {
        grid.setCurrentCell(int((cycle + 1) * 104729LL % count), 1);
        grid.grab();
    }
}

Q_NEVER_INLINE void paintInPlace(ui::DataGrid& grid, int cycles)
{
    for (int cycle = 0; cycle < cycles; ++cycle)
        grid.grab();
}

void measure(const bench::BenchEngine& engine, int rows, int cycles)
{
    const db::Server server(engine.location);
    QElapsedTimer timer;
    timer.start();
    const bench::BenchRows bench(server, engine.who, rows);
    report("generated the rows", timer);
    const db::Database database = bench.database();
    const long before = residentKb();

    db::RecordSetOptions options;
    options.sql = QStringLiteral("SELECT Id, Cod, Descriere, Suma, Data FROM Bench_Rows");
    options.orderBy = {{QStringLiteral("Id"), false}};
    const qint64 page = options.pageSize;

    // One grid over a set just opened, painted once.
    struct Grid {
        std::unique_ptr<db::RecordSet> records;
        std::unique_ptr<ui::RecordSetModel> model;
        std::unique_ptr<ui::DataGrid> grid;
    };
    const auto openGrid = [&] {
        Grid g;
        g.records = db::RecordSet::open(database, options);
        g.model = std::make_unique<ui::RecordSetModel>(g.records.get());
        g.grid = std::make_unique<ui::DataGrid>();
        ui::BindGridToRecordSet(*g.grid, *g.model, [database] { return database; });
        g.grid->resize(1000, 700);
        g.grid->show();
        g.grid->grab();
        return g;
    };
    bench::printTableHead(QStringLiteral("%1, %2 rows (load average %3)")
                              .arg(engine.name, QString::number(rows), bench::loadAverage()));

    // The first paint and the engine's count and page in rounds that alternate which runs first:
    // the paired median of their ratios.
    bench::Measure paint{QStringLiteral("open to first paint")};
    Grid shown;
    bench::PairedRuns paintRuns;
    for (int round = 0; round < pairedRounds; ++round)
        paintRuns.runRound(
            [&] {
                shown = Grid();
                return bench::millisecondsOf([&] { shown = openGrid(); });
            },
            [&] {
                return bench::millisecondsOf([&] {
                    bench::rawScan(database, QStringLiteral("SELECT COUNT(*) FROM Bench_Rows"));
                    bench::rawScan(database, options.sql + QStringLiteral(" ORDER BY Id LIMIT ?"), {page});
                });
            },
            [] {});
    paint.projectMs = paintRuns.programMs();
    paint.rawMs = paintRuns.baselineMs();
    paint.pairedRatio = paintRuns.ratio();
    std::printf("first paint: %s\n", qPrintable(paintRuns.summary()));
    paint.residentKb = residentKb();
    paint.rowsInMemory = shown.records->rowsInMemory();
    bench::printMeasure(paint);
    const long afterFirstPaint = residentKb();
    // The rows the grid shows are the rows the raw read gives.
    constexpr int kCompared = 40;
    bench::requireSameRows(QStringLiteral("the first page"),
                           bench::rawRows(database, options.sql + QStringLiteral(" ORDER BY Id LIMIT ?"), {kCompared}),
                           bench::recordSetRows(*shown.records, 0, kCompared));

    bench::Measure jump{QStringLiteral("jump to the last row, paint")};
    bench::PairedRuns jumpRuns;
    double jumpCpu = std::numeric_limits<double>::max();
    for (int round = 0; round < repeatedRuns; ++round)
        jumpRuns.runRound(
            [&] {
                shown = Grid();
                shown = openGrid();
                const double cpuStart = threadCpuMilliseconds();
                const double ms = bench::millisecondsOf([&] {
                    shown.grid->setCurrentCell(shown.grid->recordCount() - 1, 1);
                    shown.grid->grab();
                });
                jumpCpu = std::min(jumpCpu, threadCpuMilliseconds() - cpuStart);
                return ms;
            },
            [&] {
                return bench::millisecondsOf([&] {
                    bench::rawScan(database, options.sql + QStringLiteral(" ORDER BY Id DESC LIMIT ?"), {page});
                });
            },
            [] {});
    jump.projectMs = jumpRuns.programMs();
    jump.rawMs = jumpRuns.baselineMs();
    jump.pairedRatio = jumpRuns.ratio();
    std::printf("jump: %s\n", qPrintable(jumpRuns.summary()));
    jump.residentKb = residentKb();
    jump.rowsInMemory = shown.records->rowsInMemory();
    bench::printMeasure(jump);
    {
        QStringList lastRaw =
            bench::rawRows(database, options.sql + QStringLiteral(" ORDER BY Id DESC LIMIT ?"), {kCompared});
        std::reverse(lastRaw.begin(), lastRaw.end());
        bench::requireSameRows(QStringLiteral("the last page"), lastRaw,
                               bench::recordSetRows(*shown.records, shown.records->rowCount() - kCompared, kCompared));
    }
    // Where the jump's time goes: the record set's own read of the last page (through the
    // model, no widget), and a paint of the grid that moves nowhere.
    double setRead = std::numeric_limits<double>::max(), repaint = std::numeric_limits<double>::max();
    double move = std::numeric_limits<double>::max(), paintAfter = std::numeric_limits<double>::max();
    double setReadCpu = std::numeric_limits<double>::max();
    for (int run = 0; run < repeatedRuns; ++run) {
        shown = Grid();
        shown = openGrid();
        repaint = std::min(repaint, bench::millisecondsOf([&] { shown.grid->grab(); }));
        // The jump in its two parts: the move (no paint, no read) and the one paint after it.
        move = std::min(move, bench::millisecondsOf(
                                  [&] { shown.grid->setCurrentCell(shown.grid->recordCount() - 1, 1); }));
        paintAfter = std::min(paintAfter, bench::millisecondsOf([&] { shown.grid->grab(); }));
        auto records = db::RecordSet::open(database, options);
        ui::RecordSetModel model(records.get());
        const double cpuStart = threadCpuMilliseconds();
        setRead = std::min(setRead, bench::millisecondsOf([&] {
            model.moveCurrent(model.rowCount() - 1);
            for (int row = model.rowCount() - 40; row < model.rowCount(); ++row)
                for (int column = 0; column < model.columnCount(); ++column)
                    model.index(row, column).data();
        }));
        setReadCpu = std::min(setReadCpu, threadCpuMilliseconds() - cpuStart);
    }
    std::printf("of the jump: the record set's read of the last rows %.2f ms, a paint of the grid in place %.2f ms; "
                "the jump's time less the set's read %.2f ms\n",
                setRead, repaint, jump.projectMs - setRead);
    // The widget work in CPU time of this thread: the server's time (PostgreSQL answers from
    // another process) and the waits of a busy machine are not in it, on either side.
    std::printf("the jump's widget work in CPU time: the jump %.2f ms less the set's read %.2f ms = %.2f ms\n",
                jumpCpu, setReadCpu, jumpCpu - setReadCpu);
    std::printf("the jump in two parts: the move %.2f ms, the one paint after it (the set's read in it) %.2f ms\n",
                move, paintAfter);
    std::printf("VmRSS before opening %ld kB, after the first paints %ld kB (+%ld kB), after the jumps %ld kB\n", before,
                afterFirstPaint, afterFirstPaint - before, residentKb());
    if (cycles <= 0)
        return;
    // Many jumps on one grid, each to rows not shown before (the grid keeps the texts it last
    // drew), each painted; and as many paints in place: the mean CPU time of each (for a
    // profile of the jump).
    shown = Grid();
    shown = openGrid();
    const int count = shown.grid->recordCount();
    QElapsedTimer wall;
    wall.start();
    double start = threadCpuMilliseconds();
    jumpAndPaint(*shown.grid, count, cycles);
    const double jumps = (threadCpuMilliseconds() - start) / cycles;
    const double jumpsWall = double(wall.nsecsElapsed()) / 1e6 / cycles;
    wall.restart();
    start = threadCpuMilliseconds();
    paintInPlace(*shown.grid, cycles);
    const double paints = (threadCpuMilliseconds() - start) / cycles;
    const double paintsWall = double(wall.nsecsElapsed()) / 1e6 / cycles;
    std::printf("%d cycles (load average %s), mean CPU time of this thread (wall time): a jump and its paint %.2f ms "
                "(%.2f ms), a paint in place %.2f ms (%.2f ms)\n",
                cycles, qPrintable(bench::loadAverage()), jumps, jumpsWall, paints, paintsWall);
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
    const QCommandLineOption cyclesOption(QStringLiteral("cycles"),
                                          QStringLiteral("Jumps (end, start, …) timed in CPU time on one grid after "
                                                         "the measures, for a profile (default 0)."),
                                          QStringLiteral("cycles"), QStringLiteral("0"));
    parser.addOptions({engineChoice, rowsOption, cyclesOption});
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
            measure(engine, rows, parser.value(cyclesOption).toInt());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_grid: %s\n", e.what());
        return 1;
    }
    return 0;
}
