#pragma once

// What the benchmarks share: the engines to measure on, a database of generated rows on each,
// the resident memory of the process and timing.

#include "core/Decimal.h"
#include "database/Credentials.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/Dialect.h"
#include "database/EngineDialect.h"
#include "database/SchemaInstaller.h"
#include "database/Server.h"
#include "database/TransactionGuard.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tarvix::bench {

// VmRSS of this process in kB, from /proc/self/status.
inline long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// VmHWM of this process in kB: the highest resident memory it has had.
inline long peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The machine's load over the last minute, as /proc/loadavg tells it: the benchmarks often
// share the machine, and a figure means little without it.
inline QString loadAverage()
{
    QFile load(QStringLiteral("/proc/loadavg"));
    if (!load.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(load.readAll().split(' ').value(0));
}

inline void report(const char* what, const QElapsedTimer& timer)
{
    std::printf("%-40s %8lld ms   VmRSS %8ld kB\n", what, static_cast<long long>(timer.elapsed()), residentKb());
}

// Milliseconds that `work` takes.
template <typename Work>
double millisecondsOf(Work&& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The best of `runs` runs of `work`, in milliseconds: the figure the benchmarks print, as the
// machine they share is often busy.
template <typename Work>
double bestMilliseconds(Work&& work, int runs = 3)
{
    double best = std::numeric_limits<double>::max();
    for (int run = 0; run < runs; ++run)
        best = std::min(best, millisecondsOf(work));
    return best;
}

// ---- Whether a baseline did the program's work ----
// A ratio means something only where the baseline wrote (or gave) the very rows the program
// did. Each bench reads both outcomes as text rows, every column the program writes, in one
// order, and requireSameRows() stops the bench at the first row where they differ.

// A value as the comparison sees it: a number by its exact digits whatever type the engine
// gave it (SQLite keeps 10 and 10.0 apart, a NUMERIC column neither), a date as ISO, a Null
// as NULL; a text as it stands (on PostgreSQL a NUMERIC column's text keeps its scale).
inline QString cellText(const QVariant& value)
{
    if (db::DbValue::isNull(value))
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return value.toString();
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        break;
    }
    if (const std::optional<Decimal> number = Decimal::fromVariant(value))
        return number->toShortString();
    return value.toString();
}

// The rows of `rows` as text, each "label | field=value | ...", the field's name in lower case
// (PostgreSQL gives names so), the fields named in `skip` left out (compared without case).
inline QStringList textRows(const db::ResultSet& rows, const QString& label, const QStringList& skip = {})
{
    QList<int> kept;
    for (int c = 0; c < rows.fieldCount(); ++c)
        if (!skip.contains(rows.fieldName(c), Qt::CaseInsensitive))
            kept << c;
    QStringList text;
    text.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList cells{label};
        for (const int c : std::as_const(kept))
            cells << rows.fieldName(c).toLower() + QLatin1Char('=') + cellText(rows.value(r, c));
        text << cells.join(QStringLiteral(" | "));
    }
    return text;
}

// Rows of a table the program writes, read whole: which rows (`where`, with its parameters),
// their order, and the columns left out because neither way chooses them (a counter the
// engine gives, a time of writing).
struct WrittenTable {
    QString table;
    QString orderBy;
    QStringList skip = {};
    QString where = {};
    QVariantList params = {};
};

// Every row of the tables, each table's rows in its order, every column but the skipped ones.
inline QStringList writtenRows(const db::Database& database, const QList<WrittenTable>& tables)
{
    QStringList rows;
    for (const WrittenTable& t : tables)
        rows += textRows(database.query(QStringLiteral("SELECT * FROM ") + t.table
                                             + (t.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + t.where)
                                             + QStringLiteral(" ORDER BY ") + t.orderBy,
                                         t.params),
                         t.table, t.skip);
    return rows;
}

// Stops the bench (a DbError) at the first row where the baseline's outcome differs from the
// program's, or where either has a row the other lacks; an empty outcome fails too, as it
// shows nothing was compared.
inline void requireSameRows(const QString& what, const QStringList& baseline, const QStringList& program)
{
    if (program.isEmpty())
        throw db::DbError(QStringLiteral("%1: the program's outcome has no rows to compare").arg(what));
    for (qsizetype i = 0; i < qMax(baseline.size(), program.size()); ++i)
        if (baseline.value(i) != program.value(i))
            throw db::DbError(QStringLiteral("%1: the baseline's rows differ from the program's (%2 against %3 rows); "
                                             "first difference, row %4:\n  baseline: %5\n  program:  %6")
                                  .arg(what)
                                  .arg(baseline.size())
                                  .arg(program.size())
                                  .arg(i + 1)
                                  .arg(baseline.value(i, QStringLiteral("(none)")),
                                       program.value(i, QStringLiteral("(none)"))));
    std::printf("  %s: the baseline's %lld rows are the program's, column by column\n", qPrintable(what),
                static_cast<long long>(program.size()));
    std::fflush(stdout);
}

inline double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

// Rounds of the program and its baseline run one after the other in this process, and their
// paired median: the median of the rounds' ratios. This machine's processors change speed from
// one second to the next, so the ratio of two runs close in time is steadier than best against
// best. A bench alternates which of the two runs first in a round (firstInRound()).
class PairedRuns {
public:
    void add(double programMs, double baselineMs)
    {
        m_program << programMs;
        m_baseline << baselineMs;
        m_ratios << programMs / qMax(baselineMs, 0.001);
    }
    // Whether the program runs first in the next round: every other round.
    bool programFirst() const { return m_ratios.size() % 2 == 0; }
    // One round: the program and the baseline, each giving its milliseconds, in this round's
    // order, `reset` after each; adds their times.
    void runRound(const std::function<double()>& program, const std::function<double()>& baseline,
                  const std::function<void()>& reset)
    {
        const bool first = programFirst();
        double programMs = 0;
        if (first) {
            programMs = program();
            reset();
        }
        const double baselineMs = baseline();
        reset();
        if (!first) {
            programMs = program();
            reset();
        }
        add(programMs, baselineMs);
    }
    qsizetype count() const { return m_ratios.size(); }
    double ratio() const { return median(m_ratios); }
    double programMs() const { return median(m_program); }
    double baselineMs() const { return median(m_baseline); }
    // Each round's ratio, in the order run.
    QString rounds() const
    {
        QStringList text;
        for (const double r : m_ratios)
            text << QString::number(r, 'f', 2);
        return text.join(QLatin1Char(' '));
    }
    // "ratio 1.23 (paired median of 5 rounds: 1.20 1.25 ...; load 0.52)"
    QString summary() const
    {
        return QStringLiteral("%1 (paired median of %2 rounds: %3; load %4)")
            .arg(QString::number(ratio(), 'f', 2))
            .arg(count())
            .arg(rounds(), loadAverage());
    }

private:
    QList<double> m_program;
    QList<double> m_baseline;
    QList<double> m_ratios;
};

// One engine to measure on: a server and the login the benchmarks use there.
struct BenchEngine {
    QString name; // as printed
    db::ServerLocation location;
    db::Credentials who;
    std::shared_ptr<QTemporaryDir> folder; // the temporary folder of an SQLite server
};

// The command-line option that chooses the engines (see chooseEngines()).
inline QCommandLineOption engineOption()
{
    return QCommandLineOption(QStringLiteral("engine"),
                              QStringLiteral("sqlite, postgres or both (default: TARVIX_BENCH_ENGINE, else both when "
                                             "TARVIX_PG_HOST names a server, else sqlite)."),
                              QStringLiteral("engine"));
}

// The engines to measure on. `choice` is "sqlite", "postgres" or "both"; empty takes
// TARVIX_BENCH_ENGINE, and without it both when a PostgreSQL server is given, else SQLite alone
// (with a line that says so). The PostgreSQL server is the one the tests use (TARVIX_PG_HOST,
// TARVIX_PG_PORT, TARVIX_PG_USER, as scripts/pg-test-server start prints them); the benchmark
// keeps its rows in a schema of its own in the database TARVIX_PG_DATABASE (postgres when not
// set). Throws std::invalid_argument for another choice, or for PostgreSQL without a server.
inline QList<BenchEngine> chooseEngines(QString choice)
{
    if (choice.isEmpty())
        choice = qEnvironmentVariable("TARVIX_BENCH_ENGINE");
    const QString host = qEnvironmentVariable("TARVIX_PG_HOST");
    if (choice.isEmpty()) {
        choice = host.isEmpty() ? QStringLiteral("sqlite") : QStringLiteral("both");
        if (host.isEmpty())
            std::printf("PostgreSQL: not measured, no server given (TARVIX_PG_HOST; "
                        "eval \"$(scripts/pg-test-server start)\" gives one)\n\n");
    }
    if (choice != QLatin1String("sqlite") && choice != QLatin1String("postgres") && choice != QLatin1String("both"))
        throw std::invalid_argument("the engine is one of sqlite, postgres, both; not " + choice.toStdString());

    QList<BenchEngine> engines;
    if (choice != QLatin1String("postgres")) {
        BenchEngine sqlite;
        sqlite.name = QStringLiteral("SQLite");
        sqlite.folder = std::make_shared<QTemporaryDir>();
        sqlite.location.folder = sqlite.folder->path();
        sqlite.who = db::Credentials::os();
        engines << sqlite;
    }
    if (choice != QLatin1String("sqlite")) {
        if (host.isEmpty())
            throw std::invalid_argument("PostgreSQL asked for, but no server given (TARVIX_PG_HOST)");
        const int port = qEnvironmentVariableIntValue("TARVIX_PG_PORT");
        const QString user = qEnvironmentVariable("TARVIX_PG_USER");
        const QString database = qEnvironmentVariable("TARVIX_PG_DATABASE");
        BenchEngine postgres;
        postgres.name = QStringLiteral("PostgreSQL");
        postgres.location = db::ServerLocation::parse(
            QStringLiteral("postgresql://%1:%2/%3")
                .arg(QString::fromUtf8(QUrl::toPercentEncoding(host)), QString::number(port ? port : 5432),
                     database.isEmpty() ? QStringLiteral("postgres") : database),
            {});
        postgres.who = db::Credentials::os();
        postgres.who.user = user.isEmpty() ? QStringLiteral("postgres") : user;
        engines << postgres;
    }
    return engines;
}

// A database of the benchmark's own on an engine's server, holding the table
// Bench_Rows (Id, Cod, Descriere, Suma, Data) with `rows` generated rows: Cod repeats every
// 9,973 rows, Data every 365. Dropped when it goes.
class BenchRows {
public:
    BenchRows(const db::Server& server, const db::Credentials& who, int rows)
        : m_server(server),
          m_who(who),
          m_name(QStringLiteral("Bench_%1").arg(QCoreApplication::applicationPid()))
    {
        QElapsedTimer timer;
        timer.start();
        m_server.createDatabase(m_name, m_who);
        m_database = m_server.openCommon(m_who, m_name);
        const db::Dialect& dialect = m_database.dialect();
        m_database.execScript(QStringLiteral("CREATE TABLE Bench_Rows (Id INTEGER PRIMARY KEY, Cod CI_TEXT, "
                                             "Descriere TEXT, Suma NUMERIC(19,6), Data DATE)"));
        // One statement that makes the rows: a recursive count on SQLite, generate_series on
        // PostgreSQL.
        const QString insert = QStringLiteral("INSERT INTO Bench_Rows (Id, Cod, Descriere, Suma, Data)\n"
                                              "SELECT i, 'C' || (i % 9973), 'Descriere randul ' || i, i * 0.25, %1\n"
                                              "FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                              "WHERE i < CAST(? AS INTEGER)) SELECT i FROM n) AS n -- @sqlite\n"
                                              "FROM generate_series(1, CAST(? AS INTEGER)) AS n(i) -- @postgres\n")
                                   .arg(dialect.addDays(QStringLiteral("'2024-01-01'"), QStringLiteral("i % 365")));
        db::TransactionGuard tx(m_database);
        m_database.exec(m_database.engineDialect().translateScript(insert), {rows});
        tx.commit();
        // A table that has lived for years has its statistics and visibility map, which the
        // server's planner and its index-only scans rely on: give a fresh one the same.
        m_database.execScript(QStringLiteral("VACUUM ANALYZE Bench_Rows -- @postgres"));
        m_seconds = double(timer.elapsed()) / 1000.0;
    }

    ~BenchRows()
    {
        m_database.close();
        try {
            m_server.dropDatabase(m_name, m_who);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the benchmark's database %s stays: %s\n", qPrintable(m_name), e.what());
        }
    }

    BenchRows(const BenchRows&) = delete;
    BenchRows& operator=(const BenchRows&) = delete;

    const db::Database& database() const { return m_database; }
    const QString& name() const { return m_name; }
    double seconds() const { return m_seconds; }

private:
    const db::Server& m_server;
    db::Credentials m_who;
    QString m_name;
    db::Database m_database;
    double m_seconds = 0;
};

// A common and a firm database of the benchmark's own on an engine's server, both at the
// program's schema, named after `tag` and this process; both dropped when it goes.
class BenchFirm {
public:
    BenchFirm(const BenchEngine& engine, const QString& tag)
        : m_server(engine.location),
          m_who(engine.who),
          m_commonName(QStringLiteral("Comun%1_%2").arg(tag).arg(QCoreApplication::applicationPid())),
          m_firmName(QStringLiteral("Firma%1_%2").arg(tag).arg(QCoreApplication::applicationPid()))
    {
        m_server.createDatabase(m_commonName, m_who);
        try {
            m_server.createDatabase(m_firmName, m_who);
            m_common = m_server.openCommon(m_who, m_commonName);
            db::SchemaInstaller::upgrade(m_common, db::SchemaKind::Common);
            m_firm = m_server.openFirm(m_firmName, m_who, m_commonName);
            db::SchemaInstaller::upgrade(m_firm, db::SchemaKind::Firm);
        } catch (...) {
            drop();
            throw;
        }
    }
    ~BenchFirm() { drop(); }

    BenchFirm(const BenchFirm&) = delete;
    BenchFirm& operator=(const BenchFirm&) = delete;

    const db::Database& common() const { return m_common; }
    const db::Database& firm() const { return m_firm; }

private:
    void drop() noexcept
    {
        m_firm.close();
        m_common.close();
        for (const QString& name : {m_firmName, m_commonName}) {
            try {
                m_server.dropDatabase(name, m_who);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "the benchmark's database %s stays: %s\n", qPrintable(name), e.what());
            }
        }
    }

    db::Server m_server;
    db::Credentials m_who;
    QString m_commonName;
    QString m_firmName;
    db::Database m_common;
    db::Database m_firm;
};

// A bench program: parses the engine option and `options`, then runs `measure` on each engine
// chosen. A failure is printed under the bench's name and ends the program with 1.
inline int runBench(int argc, char** argv, const char* name, const QString& description,
                    const QList<QCommandLineOption>& options,
                    const std::function<void(const QCommandLineParser&, const BenchEngine&)>& measure)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    const QCommandLineOption engineChoice = engineOption();
    parser.addOption(engineChoice);
    for (const QCommandLineOption& option : options)
        parser.addOption(option);
    parser.process(app);
    try {
        for (const BenchEngine& engine : chooseEngines(parser.value(engineChoice)))
            measure(parser, engine);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 1;
    }
    return 0;
}

} // namespace tarvix::bench
