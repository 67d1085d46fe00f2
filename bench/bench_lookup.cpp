// The tariff list of the pick list (one column per preference, each a lookup of the code's
// preferential duty) over 30,000 tariff rows, against reading the same rows plainly through the
// engine's C API; and a user's query run read-only (its own connection, one statement) and run
// directly, against the same query through the C API. On each engine (--engine), best of 3 runs
// each, with the 1-minute load; each line prints both times and the ratio.

#include "BenchSupport.h"
#include "RawEngine.h"
#include "database/DbError.h"
#include "database/ReadOnlyQuery.h"
#include "database/SchemaInstaller.h"
#include "reference/logic/TariffAtDate.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <functional>
#include <limits>
#include <QTemporaryDir>

using namespace tarvix;


namespace {

constexpr int repeatedRuns = 3;

// Both ways in rounds, one after the other (which goes first alternates); the ratio is the
// rounds' paired median.
void compare(const char* what, const char* baseline, const std::function<int()>& project,
             const std::function<int()>& raw)
{
    int projectRows = 0, rawRows = 0;
    bench::PairedRuns paired;
    for (int run = 0; run < repeatedRuns; ++run) {
        const bool projectFirst = paired.programFirst();
        double projectMs = projectFirst ? bench::millisecondsOf([&] { projectRows = project(); }) : 0;
        const double rawMs = bench::millisecondsOf([&] { rawRows = raw(); });
        if (!projectFirst)
            projectMs = bench::millisecondsOf([&] { projectRows = project(); });
        paired.add(projectMs, rawMs);
    }
    std::printf("%-40s %10.2f ms   %-28s %10.2f ms   ratio %s   rows %d / %d\n", what, paired.programMs(), baseline,
                paired.baselineMs(), qPrintable(paired.summary()), projectRows, rawRows);
}

void measure(const bench::BenchEngine& engine)
{
    constexpr int codes = 10000;
    const db::Server server(engine.location);
    const QString name = QStringLiteral("Bench_Lookup_%1").arg(QCoreApplication::applicationPid());
    server.createDatabase(name, engine.who);
    struct Drop {
        const db::Server& server;
        const QString& name;
        const db::Credentials& who;
        ~Drop()
        {
            try {
                server.dropDatabase(name, who);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "the benchmark's database %s stays: %s\n", qPrintable(name), e.what());
            }
        }
    } drop{server, name, engine.who};
    {
        const db::Database common = server.openCommon(engine.who, name);
        db::SchemaInstaller::upgrade(common, db::SchemaKind::Common);
        {
            db::TransactionGuard tx(common);
            // Three periods per code, a preferential duty for every other code of the last one.
            common.exec(
                QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < CAST(? AS INTEGER)) "
                    "INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, "
                    "TVA, Accize) "
                    "SELECT '9' || lpad(CAST(i AS TEXT), 10, '0'), p.s, p.e, '010121', 'Cod ' || i, i % 20, 0, 0.5, "
                    "19, 0 "
                    "FROM n, (SELECT 2006 AS s, 2006 AS e UNION ALL SELECT 2007, 2010 UNION ALL SELECT 2011, NULL) p"),
                {codes});
            common.exec(QStringLiteral("INSERT INTO HS_8_Pref (HS11_COD, AN_START, Pref_COD, Taxa_Vamala, Taxa_EX) "
                                       "SELECT HS11_COD, AN_START, '30A', 5, 0 FROM HS_8 WHERE AN_START = 2011 "
                                       "AND CAST(substr(HS11_COD, 2) AS BIGINT) % 2 = 0"));
            tx.commit();
        }
        std::printf("\n%s, %d tariff codes (load average %s)\n", qPrintable(engine.name), codes,
                    qPrintable(bench::loadAverage()));
        const QDate date(2024, 3, 5);
        // The baseline: the tariff list without its preference columns, each column as the
        // list gives it (the conventional duty, or EX, and the rates as text).
        const db::RecordSetStatement listed = tarvix::tariffListStatement(common, date);
        const db::ResultSet list = common.query(listed.sql, listed.params);
        const db::Dialect& d = common.dialect();
        const QString plain =
            QStringLiteral("SELECT HS11_COD, AN_START, AN_END, DESCRIERE, CASE WHEN Taxa_EX <> 0 THEN 'EX' ELSE %1 END "
                           "AS %2, %3 AS \"Comision\", %4 AS \"TVA\", %5 AS \"ACCIZE\", Aditional_ASY AS "
                           "\"Aditional_ASY\" FROM HS_8 WHERE AN_START <= ? AND (AN_END IS NULL OR AN_END >= ?) "
                           "ORDER BY HS11_COD")
                .arg(d.numberText(QStringLiteral("Taxa_Vamala")), d.quoteIdentifier(list.fieldName(4)),
                     d.numberText(QStringLiteral("Comision")), d.numberText(QStringLiteral("TVA")),
                     d.numberText(QStringLiteral("Accize")));
        bench::requireSameRows(QStringLiteral("the tariff list but its preference columns"),
                               bench::rawRows(common, plain, {date.year(), date.year()}),
                               bench::textRows(list, QStringLiteral("row"), list.fields().mid(5, list.fieldCount() - 9)));
        compare("tariff list with preference columns", "the list but preferences, C API", [&] {
            const db::RecordSetStatement s = tarvix::tariffListStatement(common, date);
            return common.query(s.sql, s.params).rowCount();
        }, [&] { return bench::rawScan(common, plain, {date.year(), date.year()}); });

        const QString sql = QStringLiteral("SELECT HS11_COD, DESCRIERE FROM HS_8 ORDER BY HS11_COD, AN_START");
        bench::requireSameRows(QStringLiteral("a user's query"), bench::rawRows(common, sql),
                               bench::textRows(db::ReadOnlyQuery::run(common, sql), QStringLiteral("row")));
        bench::requireSameRows(QStringLiteral("Database::query"), bench::rawRows(common, sql),
                               bench::textRows(common.query(sql), QStringLiteral("row")));
        compare("a user's query run read-only", "the query, C API",
                [&] { return db::ReadOnlyQuery::run(common, sql).rowCount(); },
                [&] { return bench::rawScan(common, sql); });
        compare("a query through Database::query", "the query, C API", [&] { return common.query(sql).rowCount(); },
                [&] { return bench::rawScan(common, sql); });
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times the tariff pick list and a user's read-only query beside the engine's C API."));
    parser.addHelpOption();
    const QCommandLineOption engineChoice = bench::engineOption();
    parser.addOption(engineChoice);
    parser.process(app);
    std::printf("project and raw: paired medians of %d rounds, in this process; raw is the engine's C API (sqlite3, "
                "libpq) on the same connection, its rows checked against the project's first\n",
                repeatedRuns);
    try {
        for (const bench::BenchEngine& engine : bench::chooseEngines(parser.value(engineChoice)))
            measure(engine);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_lookup: %s\n", e.what());
        return 1;
    }
    return 0;
}
