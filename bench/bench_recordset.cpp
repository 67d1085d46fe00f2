// Measures the record set against the raw engine on the same generated table, on SQLite and on
// PostgreSQL, at several sizes. For each operation a list does it prints the project's time,
// the engine's own time for the same page or scan measured in the same run, their ratio, the
// resident memory after it and the rows the set holds. Run with --help for the options.

#include "BenchSupport.h"
#include "BenchTable.h"
#include "RawEngine.h"
#include "database/DbError.h"
#include "database/Dialect.h"
#include "database/RecordSet.h"
#include "database/Server.h"
#include "widgets/RecordSetModel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>

using namespace tarvix;
using namespace tarvix::bench;

namespace {

constexpr int shownRows = 40; // the rows a list shows at once
constexpr int paintOnlyRows = 10000;
constexpr int repeatedRuns = 3;
constexpr int pairedRounds = 5; // rounds of a paired measure (PairedRuns)

const QString selectRows = QStringLiteral("SELECT Id, Cod, Descriere, Suma, Data FROM Bench_Rows");

db::RecordSetOptions listOptions()
{
    db::RecordSetOptions options;
    options.sql = selectRows;
    options.table = QStringLiteral("Bench_Rows");
    options.keyColumns = {QStringLiteral("Id")};
    options.orderBy = {{QStringLiteral("Id"), false}};
    return options;
}

QString rowsText(int rows)
{
    return QLocale(QLocale::English).toString(rows);
}

// Reads every value of every row of `sql` through the engine's C API: the raw engine.
void rawRead(const db::Database& database, const QString& sql, const QVariantList& params = {})
{
    QList<qint64> values;
    for (const QVariant& p : params)
        values << p.toLongLong();
    rawScan(database, sql, values);
}

// SQLite's own LIKE on a connection of its own (the program's connections replace it by the
// folding like()), through the C API: the rows of Bench_Rows whose Descriere is like `pattern`.
int builtInLikeCount(const db::Database& database, const QByteArray& pattern)
{
    sqlite3* db = nullptr;
    const QByteArray file = database.handle().databaseName().toUtf8();
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("the benchmark's file does not open");
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM Bench_Rows WHERE Descriere LIKE ?", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
    int count = -1;
    if (sqlite3_step(statement) == SQLITE_ROW)
        count = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
}

// Reads the cells a list shows from row `first` on, as a grid's paint does.
void show(const ui::RecordSetModel& model, int first)
{
    first = std::clamp(first, 0, std::max(0, model.rowCount() - shownRows));
    const int end = std::min(model.rowCount(), first + shownRows);
    for (int row = first; row < end; ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            model.index(row, column).data();
}

void jumpToLastRow(ui::RecordSetModel& model)
{
    model.moveCurrent(model.rowCount() - 1);
    show(model, model.rowCount() - shownRows);
}

// Opens the list's set on the named database and reads every row with RecordSet::rows(), in
// this process, which runs for that alone (--read-every-row): its time and memory are the
// read's own, and a read past the time limit can be stopped. Prints the milliseconds, VmRSS,
// the rows the set holds and the rows read; with `compare` first checks, after the timed read,
// that the rows are the engine's C API's, value by value.
int readEveryRowHere(const QString& serverName, const QString& user, const QString& database, bool compare)
{
    const db::Server server(db::ServerLocation::parse(serverName, {}));
    db::Credentials who = db::Credentials::os();
    who.user = user;
    auto records = db::RecordSet::open(server.openCommon(who, database), listOptions());
    db::ResultSet all;
    const std::clock_t cpuStart = std::clock();
    const double ms = millisecondsOf([&] { all = records->rows(); });
    const double cpuMs = double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
    const long resident = residentKb();
    if (compare) { // every value of every row as the engine's C API gives it
        const QStringList raw = rawRows(records->database(), selectRows + QStringLiteral(" ORDER BY Id"));
        const QStringList read = textRows(all, QStringLiteral("row"));
        requireSameRows(QStringLiteral("every row read"), raw, read);
    }
    std::printf("%f %ld %d %d %f\n", ms, resident, records->rowsInMemory(), all.rowCount(), cpuMs);
    return 0;
}

// Reads every row in a process of its own (readEveryRowHere()), stopped after `limitMs`; with
// `compare` the process checks the rows against the engine's (not timed, not in the limit).
Measure readEveryRowApart(const BenchEngine& engine, const BenchRows& bench, int rows, double limitMs, bool compare)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("--read-every-row"), bench.name(), QStringLiteral("--server"),
                          engine.location.toServerName(), QStringLiteral("--user"), engine.who.user};
    if (compare)
        arguments << QStringLiteral("--compare");
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForStarted())
        throw std::runtime_error("the process that reads every row did not start");
    Measure m;
    if (!child.waitForFinished(int(limitMs) + (compare ? 600000 : 0))) {
        child.kill();
        child.waitForFinished(-1);
        m.projectMs = limitMs;
        m.stopped = true;
        return m;
    }
    // The figures are the last line; the comparison's line comes before them.
    QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    const QList<QByteArray> fields = lines.takeLast().split(' ');
    for (const QByteArray& line : std::as_const(lines))
        std::printf("%s\n", line.constData());
    if (child.exitCode() != 0 || fields.size() != 5 || fields.at(3).toInt() != rows)
        throw std::runtime_error("the process that reads every row failed");
    m.projectMs = fields.at(0).toDouble();
    m.residentKb = fields.at(1).toLong();
    m.rowsInMemory = fields.at(2).toInt();
    m.cpuMs = fields.at(4).toDouble();
    return m;
}

// Measures every operation on a table of `rows` rows (only the first paint when `paintOnly`),
// prints the table and returns the first paint.
Measure measureSize(const BenchEngine& engine, const db::Server& server, int rows, bool paintOnly, double limitMs)
{
    const BenchRows bench(server, engine.who, rows);
    const db::Database& database = bench.database();
    const db::RecordSetOptions options = listOptions();
    const QVariantList page{options.pageSize};
    const QString cod = database.dialect().caseInsensitiveText(QStringLiteral("Cod"));
    std::unique_ptr<db::RecordSet> records;
    std::unique_ptr<ui::RecordSetModel> model;
    auto held = [&](Measure m) {
        m.residentKb = residentKb();
        m.rowsInMemory = records->rowsInMemory();
        printMeasure(m);
        return m;
    };

    printTableHead(QStringLiteral("%1, %2 rows%3 (generated in %4 s, load average %5)")
                       .arg(engine.name, rowsText(rows), paintOnly ? QStringLiteral(", first paint only") : QString(),
                            QString::number(bench.seconds(), 'f', 1), loadAverage()));

    // The first paint and the engine's count and page, in rounds that alternate which runs
    // first: the paired median of their ratios.
    Measure paint{QStringLiteral("first paint")};
    PairedRuns paintRuns;
    for (int round = 0; round < pairedRounds; ++round)
        paintRuns.runRound(
            [&] {
                model.reset();
                records.reset();
                return millisecondsOf([&] {
                    records = db::RecordSet::open(database, options);
                    model = std::make_unique<ui::RecordSetModel>(records.get());
                    show(*model, 0);
                });
            },
            [&] {
                return millisecondsOf([&] {
                    database.scalar(QStringLiteral("SELECT COUNT(*) FROM Bench_Rows"));
                    rawRead(database, selectRows + QStringLiteral(" ORDER BY Id LIMIT ?"), page);
                });
            },
            [] {});
    paint.projectMs = paintRuns.programMs();
    paint.rawMs = paintRuns.baselineMs();
    paint.pairedRatio = paintRuns.ratio();
    std::printf("  first paint: %s\n", qPrintable(paintRuns.summary()));
    paint = held(paint);
    requireSameRows(QStringLiteral("the first page"),
                    rawRows(database, selectRows + QStringLiteral(" ORDER BY Id LIMIT ?"), {shownRows}),
                    recordSetRows(*records, 0, shownRows));
    if (paintOnly)
        return paint;

    // Each run of a jump or a sort on a set just opened and painted (not timed), so that no
    // run finds the pages of the one before.
    const auto freshSet = [&] {
        model.reset();
        records = db::RecordSet::open(database, options);
        model = std::make_unique<ui::RecordSetModel>(records.get());
        show(*model, 0);
    };
    Measure last{QStringLiteral("jump to the last row")};
    last.rawMs =
        bestMilliseconds([&] { rawRead(database, selectRows + QStringLiteral(" ORDER BY Id DESC LIMIT ?"), page); });
    last.projectMs = std::numeric_limits<double>::max();
    for (int run = 0; run < repeatedRuns; ++run) {
        freshSet();
        last.projectMs = std::min(last.projectMs, millisecondsOf([&] { jumpToLastRow(*model); }));
    }
    held(last);
    {
        QStringList lastRaw = rawRows(database, selectRows + QStringLiteral(" ORDER BY Id DESC LIMIT ?"), {shownRows});
        std::reverse(lastRaw.begin(), lastRaw.end());
        requireSameRows(QStringLiteral("the last page"), lastRaw,
                        recordSetRows(*records, records->rowCount() - shownRows, shownRows));
    }

    // The engine's read and the set's sort take turns, so that both meet the same load.
    Measure sort{QStringLiteral("sort by Cod, keeping the row")};
    sort.rawMs = std::numeric_limits<double>::max();
    sort.projectMs = std::numeric_limits<double>::max();
    for (int run = 0; run < repeatedRuns; ++run) {
        freshSet();
        jumpToLastRow(*model);
        sort.rawMs = std::min(sort.rawMs, millisecondsOf([&] {
            rawRead(database, selectRows + QStringLiteral(" ORDER BY %1, Id LIMIT ?").arg(cod), page);
        }));
        sort.projectMs = std::min(sort.projectMs, millisecondsOf([&] {
            records->setSort({{QStringLiteral("Cod"), false}});
            show(*model, records->position()); // as a grid shows it: the row at the top of the list
        }));
    }
    held(sort);
    requireSameRows(QStringLiteral("the first page sorted by Cod"),
                    rawRows(database, selectRows + QStringLiteral(" ORDER BY %1, Id LIMIT ?").arg(cod), {shownRows}),
                    recordSetRows(*records, 0, shownRows));
    if (records->value(QStringLiteral("Id")).toInt() != rows)
        std::printf("  (the sort did not keep the current row)\n");

    Measure sortedLast{QStringLiteral("sorted, jump to the last row")};
    sortedLast.rawMs = bestMilliseconds(
        [&] { rawRead(database, selectRows + QStringLiteral(" ORDER BY %1 DESC, Id DESC LIMIT ?").arg(cod), page); });
    sortedLast.projectMs = millisecondsOf([&] { jumpToLastRow(*model); });
    held(sortedLast);
    {
        QStringList lastRaw = rawRows(
            database, selectRows + QStringLiteral(" ORDER BY %1 DESC, Id DESC LIMIT ?").arg(cod), {shownRows});
        std::reverse(lastRaw.begin(), lastRaw.end());
        requireSameRows(QStringLiteral("the last page sorted by Cod"), lastRaw,
                        recordSetRows(*records, records->rowCount() - shownRows, shownRows));
    }

    model.reset();
    records.reset();
    const double scanMs = bestMilliseconds([&] { rawRead(database, selectRows + QStringLiteral(" ORDER BY Id")); });

    // What an export, a printout or a total does: every row once, none kept.
    Measure pass{QStringLiteral("go through every row")};
    pass.rawMs = scanMs;
    records = db::RecordSet::open(database, options);
    int passed = 0;
    pass.projectMs = bestMilliseconds([&] {
        passed = 0;
        records->forEachRow([&passed](const db::RecordSetRowView& row) {
            // Every value looked at, as the raw scan looks at them: its type, a text's bytes.
            for (int c = 0; c < row.columnCount(); ++c)
                if (const auto text = row.utf8(c))
                    passed += int(text->size() < 0);
                else
                    passed += int(row.isNull(c) && c == 0);
            return ++passed > 0;
        });
    });
    held(pass);
    if (passed != rows)
        std::printf("  (the pass did not see every row)\n");

    Measure find{QStringLiteral("find with no match")};
    find.rawMs = scanMs;
    int found = 0;
    const db::RecordSetCondition nowhere(QStringLiteral("Descriere"), db::RecordSetCondition::Op::Contains,
                                         QStringLiteral("nicaieri"));
    find.projectMs = bestMilliseconds([&] { found = records->find(nowhere); });
    held(find);
    if (found != -1)
        std::printf("  (the find found a row)\n");

    if (database.handle().driver()->handle().typeName() == QByteArray("sqlite3*")) {
        Measure filter{QStringLiteral("like() of \"contains\" (SQLite)")};
        const QByteArray pattern("%randul 12345%");
        int builtIn = 0, folding = 0;
        filter.rawMs = bestMilliseconds([&] { builtIn = builtInLikeCount(database, pattern); });
        filter.projectMs = bestMilliseconds([&] {
            folding = database.scalar(QStringLiteral("SELECT COUNT(*) FROM Bench_Rows WHERE Descriere LIKE ?"),
                                      {QString::fromUtf8(pattern)}).toInt();
        });
        held(filter);
        if (builtIn != folding)
            std::printf("  (the folding like() counted %d rows, the built-in LIKE %d)\n", folding, builtIn);
    }
    records.reset();

    // Reading every row in rounds that alternate with the engine's scan; the first round's
    // process also checks the rows it read against the engine's, row by row.
    Measure all{QStringLiteral("read every row")};
    PairedRuns readRuns;
    PairedRuns readCpu; // the same rounds in processor time (the engine's own work on PostgreSQL is not in it)
    for (int round = 0; round < pairedRounds && !all.stopped; ++round) {
        double programCpu = 0, baselineCpu = 0;
        const auto program = [&] {
            const Measure m = readEveryRowApart(engine, bench, rows, limitMs, round == 0);
            all.stopped = m.stopped;
            all.residentKb = m.residentKb;
            all.rowsInMemory = m.rowsInMemory;
            programCpu = m.cpuMs;
            return m.projectMs;
        };
        const auto baseline = [&] {
            const std::clock_t cpuStart = std::clock();
            const double ms = millisecondsOf([&] { rawRead(database, selectRows + QStringLiteral(" ORDER BY Id")); });
            baselineCpu = double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
            return ms;
        };
        readRuns.runRound(program, baseline, [] {});
        if (!all.stopped)
            readCpu.add(programCpu, baselineCpu);
    }
    all.projectMs = readRuns.programMs();
    all.rawMs = readRuns.baselineMs();
    all.pairedRatio = all.stopped ? 0 : readRuns.ratio();
    std::printf("  read every row: %s\n", qPrintable(readRuns.summary()));
    std::printf("  read every row in processor time: %.0f ms against %.0f ms, ratio %s\n", readCpu.programMs(),
                readCpu.baselineMs(), qPrintable(readCpu.summary()));
    printMeasure(all);
    return paint;
}

void measureEngine(const BenchEngine& engine, const QList<int>& sizes, double limitMs)
{
    const db::Server server(engine.location);
    QList<QPair<int, Measure>> paints;
    if (!sizes.contains(paintOnlyRows))
        paints.append({paintOnlyRows, measureSize(engine, server, paintOnlyRows, true, limitMs)});
    for (int rows : sizes)
        paints.append({rows, measureSize(engine, server, rows, false, limitMs)});
    std::sort(paints.begin(), paints.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    printTableHead(QStringLiteral("%1, first paint by size").arg(engine.name));
    for (auto [rows, paint] : paints) {
        paint.operation = rowsText(rows) + QStringLiteral(" rows");
        printMeasure(paint);
    }
}

void printLegend(int pageSize, double limitMs)
{
    std::printf("project: the record set, through its model for the paint and the jumps (reading the %d rows a\n"
                "list shows), one run after another on one set; raw: the engine's C API (sqlite3, libpq) on the\n"
                "same connection in this process, best of %d runs; a page is %d rows. Jumps and sorts run on a\n"
                "set just opened, best of the runs too. The first paint (on new sets) and reading every row\n"
                "are medians of %d rounds that pair the project's run with the engine's, their ratio the\n"
                "median of the rounds' ratios.\n"
                "What each line measures, project | raw:\n"
                "  first paint                   open, count, first rows        | COUNT(*) + first page by Id\n"
                "  jump to the last row          to the last row, its rows      | last page by Id DESC\n"
                "  sort by Cod, keeping the row  sort, the rows from the row    | first page by Cod, Id\n"
                "  sorted, jump to the last row  to the last row, its rows      | last page by Cod DESC, Id DESC\n"
                "  go through every row          RecordSet::forEachRow()        | one scan by Id\n"
                "  find with no match            RecordSet::find(contains)      | one scan by Id\n"
                "  like() of \"contains\"         COUNT(*) with the folding like() | the same with SQLite's LIKE,\n"
                "                                                                 own connection\n"
                "  read every row                RecordSet::rows(), alone in a process, stopped after %.0f s\n"
                "                                                               | one scan by Id\n"
                "Cod sorts without regard to case in both, as the set sorts texts.\n",
                shownRows, repeatedRuns, pageSize, pairedRounds, limitMs / 1000);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times the record set's operations beside the raw engine's on a generated table of each size."));
    parser.addHelpOption();
    const QCommandLineOption engineChoice = engineOption();
    const QCommandLineOption sizesOption(QStringLiteral("sizes"),
                                         QStringLiteral("Row counts, comma-separated (default 100000,1000000); "
                                                        "the first paint of 10000 rows is measured besides."),
                                         QStringLiteral("rows"), QStringLiteral("100000,1000000"));
    const QCommandLineOption limitOption(
        QStringLiteral("limit"), QStringLiteral("Seconds after which reading every row is stopped (default 180)."),
        QStringLiteral("seconds"), QStringLiteral("180"));
    QCommandLineOption readOption(QStringLiteral("read-every-row"), QString(), QStringLiteral("database"));
    QCommandLineOption compareOption(QStringLiteral("compare"), QString());
    QCommandLineOption serverOption(QStringLiteral("server"), QString(), QStringLiteral("server"));
    QCommandLineOption userOption(QStringLiteral("user"), QString(), QStringLiteral("user"));
    for (QCommandLineOption* hidden : {&readOption, &serverOption, &userOption, &compareOption})
        hidden->setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({engineChoice, sizesOption, limitOption, readOption, serverOption, userOption, compareOption});
    parser.process(app);

    try {
        if (parser.isSet(readOption))
            return readEveryRowHere(parser.value(serverOption), parser.value(userOption), parser.value(readOption),
                                    parser.isSet(compareOption));

        QList<int> sizes;
        for (const QString& text : parser.value(sizesOption).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int rows = text.trimmed().toInt(&ok);
            if (!ok || rows <= 0)
                throw std::invalid_argument("a size is a positive row count, not " + text.toStdString());
            sizes << rows;
        }
        bool ok = false;
        const double limitMs = parser.value(limitOption).toDouble(&ok) * 1000;
        if (!ok || limitMs <= 0)
            throw std::invalid_argument("the limit is a positive number of seconds");

        const QList<BenchEngine> engines = chooseEngines(parser.value(engineChoice));
        printLegend(listOptions().pageSize, limitMs);
        for (const BenchEngine& engine : engines)
            measureEngine(engine, sizes, limitMs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_recordset: %s\n", e.what());
        return 1;
    }
    return 0;
}
