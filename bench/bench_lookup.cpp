// The tariff list of the pick list (one column per preference, each a lookup of the code's
// preferential duty) over 30,000 tariff rows, against reading the same rows plainly; and a
// user's query run read-only (its own connection, one statement) against the same query run
// directly. Each prints its time and the ratio to its baseline, measured in the same run.

#include "BenchSupport.h"
#include "database/DbError.h"
#include "database/ReadOnlyQuery.h"
#include "database/SchemaInstaller.h"
#include "database/procedures/ImpProcedures.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace tarvix;

using bench::report;

namespace {

qint64 timed(const char* what, const std::function<int()>& run)
{
    QElapsedTimer timer;
    timer.start();
    const int rows = run();
    report(what, timer);
    std::printf("    rows %d\n", rows);
    return qMax<qint64>(1, timer.elapsed());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int codes = 10000;
    QTemporaryDir dir;
    db::ServerLocation location;
    location.folder = dir.path();
    const db::Server server(location);
    const db::Credentials who = db::Credentials::os();

    try {
        server.createDatabase(QStringLiteral("ComunTarv"), who);
        const db::Database common = server.openCommon(who);
        db::SchemaInstaller::upgrade(common, db::SchemaKind::Common);
        {
            db::TransactionGuard tx(common);
            // Three periods per code, a preferential duty for every other code of the last one.
            common.exec(
                QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                    "INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, "
                    "TVA, Accize) "
                    "SELECT '9' || substr('0000000000' || i, -10), p.s, p.e, '010121', 'Cod ' || i, i % 20, 0, 0.5, "
                    "19, 0 "
                    "FROM n, (SELECT 2006 AS s, 2006 AS e UNION ALL SELECT 2007, 2010 UNION ALL SELECT 2011, NULL) p"),
                {codes});
            common.exec(QStringLiteral("INSERT INTO HS_8_Pref (HS11_COD, AN_START, Pref_COD, Taxa_Vamala, Taxa_EX) "
                                       "SELECT HS11_COD, AN_START, '30A', 5, 0 FROM HS_8 WHERE AN_START = 2011 "
                                       "AND CAST(substr(HS11_COD, 2) AS INTEGER) % 2 = 0"));
            tx.commit();
        }
        const QDate date(2024, 3, 5);
        const qint64 plain = timed("tariff rows at a date, plain", [&] {
            return common
                .query(QStringLiteral("SELECT HS11_COD, AN_START, AN_END, DESCRIERE, Taxa_Vamala, Comision, TVA, "
                                      "Accize, Aditional_ASY FROM HS_8 WHERE AN_START <= ? AND "
                                      "(AN_END IS NULL OR AN_END >= ?) ORDER BY HS11_COD"),
                       {date.year(), date.year()})
                .rowCount();
        });
        const qint64 list = timed("tariff list with preference columns", [&] {
            const db::RecordSetStatement s = db::procedures::TariffAtDate(common, date);
            return common.query(s.sql, s.params).rowCount();
        });
        std::printf("ratio tariff list / plain rows: %.1f\n", double(list) / double(plain));

        const QString sql = QStringLiteral("SELECT HS11_COD, DESCRIERE FROM HS_8 ORDER BY HS11_COD, AN_START");
        const qint64 direct = timed("a query run directly", [&] { return common.query(sql).rowCount(); });
        const qint64 readOnly =
            timed("the same query run read-only", [&] { return db::ReadOnlyQuery::run(common, sql).rowCount(); });
        std::printf("ratio read-only / direct: %.1f\n", double(readOnly) / double(direct));
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "database error: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
