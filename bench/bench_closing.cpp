// Closing a delivery: 1,000 need rows (one material each) over 100,000 stock rows (100 entries of
// 1,000 lines, so 100 rows per material in date order), each need taking four and a half stock
// rows. Against it, as the baseline measured in the same run on the same data: one hand-written
// statement in one transaction that does the same oldest-first consumption (a running sum over
// each material's stock rows) and writes the same consumption rows. Prints both times and the
// ratio, per engine, the best of five runs of each, after a round not timed. Where the engine runs the closing's walk
// itself, the program's walk and the engine's row walk are measured beside it, in the same runs,
// and the closing says whether the engine worked the need in one statement.

#include "BenchSupport.h"
#include "database/DbError.h"
#include "database/Dialect.h"
#include "database/EngineDialect.h"
#include "database/SchemaInstaller.h"
#include "database/procedures/ProcedureRegistry.h"
#include "deliveries/logic/ConsumptionProcedures.h"
#include "deliveries/logic/DeliveryClosing.h"
#include "deliveries/logic/DeliveryProcedures.h"

#include <QCommandLineParser>

using namespace tarvix;
using bench::BenchEngine;
using bench::BenchFirm;

namespace {

constexpr int kEntries = 100;
constexpr int kMaterials = 1000;
// Timed rounds per way: the best is kept. Five rather than three, because this machine's
// processors run at speeds up to twice apart from one second to the next.
constexpr int kRuns = 5;

const db::DeliveryKey kDelivery{QStringLiteral("LIV-B"), QDate(2024, 12, 1), QStringLiteral("M1"),
                                QStringLiteral("MA")};

// Every timed run starts from the same state of the tables: on PostgreSQL the dead rows that the
// runs before left behind (each run updates the stock taken and writes and deletes its
// consumption rows) are cleared and the statistics renewed, outside the time measured.
void settle(const db::Database& firm)
{
    firm.execScript(QStringLiteral("VACUUM ANALYZE Magazie_Continut; -- @postgres\n"
                                   "VACUUM ANALYZE Magazie_Antet; -- @postgres\n"
                                   "VACUUM ANALYZE Iesiri_Necesar; -- @postgres\n"
                                   "VACUUM ANALYZE Iesiri_Consum; -- @postgres"));
}

// The rows: warehouse M1, the delivery, its need (45 of each material, 40 net and 5 waste) and
// the stock (10 of each material in each entry, validated entries), one statement each.
void makeRows(const db::Database& firm)
{
    const db::Dialect& d = firm.dialect();
    db::TransactionGuard tx(firm);
    firm.exec(QStringLiteral("INSERT INTO Cod_Magazie (Cod_Magazie, Descriere_Magazie) VALUES ('M1', 'Magazie')"));
    firm.exec(QStringLiteral("INSERT INTO Iesiri_Antet (Document_Numar, Document_Data, Cod_Magazie_Sursa, "
                             "Cod_Intrare_Sursa, Op_Vamala, Obtinere_PF, Consuma_Op_Suspensiva, Regim, Validat) "
                             "VALUES (?, ?, ?, ?, 1, 1, 1, '3151', 0)"),
              kDelivery.condition().params);
    const QString numbers = QStringLiteral(
        "FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < CAST(? AS INTEGER)) "
        "SELECT i FROM n) AS n -- @sqlite\n"
        "FROM generate_series(1, CAST(? AS INTEGER)) AS n(i) -- @postgres\n");
    firm.exec(
        firm.engineDialect().translateScript(QStringLiteral("INSERT INTO Iesiri_Necesar (Document_Numar, Document_Data, "
                                         "Cod_Magazie_Sursa, Cod_Intrare_Sursa, PF_Obtinut_Cod_MA_PF, Necesar_Tip, "
                                         "Necesar_Cod_MA_PF, Necesar_UM, Unitar, Necesar_Rata, Necesar_Cantitate, "
                                         "Necesar_Cantitate_Rebuturi)\n"
                                         "SELECT ?, ?, ?, ?, 'PF', 'S', 'MAT' || i, 'KG', 0, 90, 40, 5\n")
                          + numbers),
        kDelivery.condition().params + QVariantList{kMaterials});
    const QString entryDate = d.addDays(QStringLiteral("'2024-01-01'"), QStringLiteral("i"));
    firm.exec(firm.engineDialect().translateScript(QStringLiteral("INSERT INTO Magazie_Antet (Document_Numar, Document_Data, Cod_Magazie, "
                                               "Cod_Intrare, Cod_Furnizor, DV_Numar, DV_Data, Regim, Validat)\n"
                                               "SELECT 'E' || i, %1, 'M1', 'MA', 'F1', 'DV' || i, %1, '5100', 0\n")
                                    .arg(entryDate)
                                + numbers),
              {kEntries});
    firm.exec(
        firm.engineDialect().translateScript(
            QStringLiteral("INSERT INTO Magazie_Continut (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, "
                           "Document_Pozitia, Art_DV, Cod_MA_PF, UM, Cantitate, Cantitate_ramasa)\n"
                           "SELECT a.Document_Numar, a.Document_Data, 'M1', 'MA', m.i, m.i, 'MAT' || m.i, 'KG', 10, 10 "
                           "FROM Magazie_Antet a, (SELECT i\n")
            + numbers + QStringLiteral(") m")),
        {kMaterials});
    // The entries are validated once their lines are in: a validated entry takes no new line.
    firm.exec(QStringLiteral("UPDATE Magazie_Antet SET Validat = 1"));
    tx.commit();
    settle(firm);
}

// The stock the closing admits for this delivery, written by hand: the implicit filter of a
// delivery under regime 3151 from warehouse M1, entry kind MA (entries under 51 or 5100 with a
// declaration, rows with something left).
const QString kAdmitted = QStringLiteral(
    "a.DV_Numar IS NOT NULL AND c.Cantitate_ramasa > 0 AND a.Cod_Intrare = 'MA' AND a.Cod_Magazie = 'M1' "
    "AND a.Regim IN ('51', '5100')");

// The baseline: the same oldest-first consumption as one statement, over the same stock. A stock row is taken from
// while the stock before it (its running sum less itself) is below the need; it gives the rest of
// the need or all it has. The consumption rows move the stock as the closing's do.
void baselineClosing(const db::Database& firm)
{
    const QString take =
        QStringLiteral("CASE WHEN s.need - (s.cum - s.r) < s.r THEN s.need - (s.cum - s.r) ELSE s.r END");
    db::TransactionGuard tx(firm);
    const db::SqlCondition where = kDelivery.condition(QStringLiteral("n"));
    firm.exec(QStringLiteral(
                  "INSERT INTO Iesiri_Consum (Document_Numar, Document_Data, Cod_Magazie_Sursa, "
                  "Cod_Intrare_Sursa, PF_Obtinut_Cod_MA_PF, Consum_Cod_MA_PF, Consum_Cantitate, "
                  "Consum_Cantitate_Rebuturi, Consum_Cod_Magazie, Consum_Cod_Intrare, Consum_Document_Numar, "
                  "Consum_Document_Data, Consum_Document_Pozitia, Cantitate_Inainte) "
                  "SELECT ?, ?, ?, ?, s.product, s.material, ROUND(%1 * s.net * 1.0 / s.need, 6), "
                  "ROUND(%1 - ROUND(%1 * s.net * 1.0 / s.need, 6), 6), s.Cod_Magazie, s.Cod_Intrare, s.Document_Numar, "
                  "s.Document_Data, s.Document_Pozitia, s.r FROM ("
                  "SELECT n.PF_Obtinut_Cod_MA_PF AS product, n.Necesar_Cod_MA_PF AS material, "
                  "n.Necesar_Cantitate AS net, n.Necesar_Cantitate + n.Necesar_Cantitate_Rebuturi AS need, "
                  "c.Cod_Magazie, c.Cod_Intrare, c.Document_Numar, c.Document_Data, c.Document_Pozitia, "
                  "c.Cantitate_ramasa AS r, SUM(c.Cantitate_ramasa) OVER (PARTITION BY n.ID ORDER BY "
                  "a.Document_Data, a.Document_Numar, c.Document_Pozitia ROWS UNBOUNDED PRECEDING) AS cum "
                  "FROM Iesiri_Necesar n JOIN Magazie_Continut c ON c.Cod_MA_PF = n.Necesar_Cod_MA_PF "
                  "JOIN Magazie_Antet a ON a.Document_Numar = c.Document_Numar AND a.Document_Data = "
                  "c.Document_Data AND a.Cod_Magazie = c.Cod_Magazie AND a.Cod_Intrare = c.Cod_Intrare")
                      .arg(take)
                  + where.where() + QStringLiteral(" AND ") + kAdmitted
                  + QStringLiteral(") s WHERE s.cum - s.r < s.need"),
              kDelivery.condition().params + where.params);
    const db::SqlCondition header = kDelivery.condition();
    firm.exec(QStringLiteral("UPDATE Iesiri_Antet SET Validat = 1") + header.where(), header.params);
    tx.commit();
}

QString sixDecimals(const QVariant& value)
{
    return Decimal::fromVariant(value).value_or(Decimal()).round(6, Decimal::Rounding::HalfEven).toShortString();
}

// What a run left: consumption rows and their total, which both ways must agree on.
QString outcome(const db::Database& firm)
{
    const db::ResultSet rs =
        firm.query(QStringLiteral("SELECT COUNT(*), SUM(Consum_Cantitate + Consum_Cantitate_Rebuturi), "
                                  "SUM(Consum_Cantitate_Rebuturi) FROM Iesiri_Consum"));
    return QStringLiteral("%1 rows, %2 taken, %3 waste")
        .arg(rs.value(0, 0).toString(), sixDecimals(rs.value(0, 1)), sixDecimals(rs.value(0, 2)));
}

void undoClosing(const db::Database& firm)
{
    db::TransactionGuard tx(firm);
    deliveries::removeDeliveryConsumption(firm, kDelivery);
    tx.commit();
}

void measureEngine(const BenchEngine& engine)
{
    const BenchFirm databases(engine, QStringLiteral("Inchidere"));
    const db::Database& firm = databases.firm();
    const double setup = bench::millisecondsOf([&] { makeRows(firm); });
    const db::ProcedureRegistry& registry = db::ProcedureRegistry::instance();
    const QVariantList key = kDelivery.condition().params;
    registry.call(firm, deliveries::consumption::implicitFilter, key + QVariantList{1, "3151"});
    registry.call(firm, deliveries::consumption::writeFilter, key + QVariantList{0});

    std::printf("%s (load %s): %d need rows over %d stock rows, made in %.0f ms\n", qPrintable(engine.name),
                qPrintable(bench::loadAverage()), kMaterials, kEntries * kMaterials, setup);
    // Each way runs five times on the same stock, the best time kept; the stock is given
    // back between runs.
    // Where the engine runs the walk, the program's walk is measured too, in the same runs.
    const bool bothWalks = firm.dialect().runsStoredFunctions();
    double closing = 1e300;
    double program = 1e300;
    double rowByRow = 1e300;
    double baseline = 1e300;
    QStringList runs; // every run's times, in the order run, to show how far they swing
    QString closed;
    QString walked;
    QString rowWalked;
    QString base;
    bool inOneStatement = false;
    const auto close = [&](deliveries::ClosingWalk walk, double& best, QString& left) {
        deliveries::CloseDeliveryResult result;
        settle(firm);
        const double took = bench::millisecondsOf(
            [&] { result = deliveries::closeDelivery(firm, kDelivery, false, {}, walk); });
        best = std::min(best, took);
        runs.last() += QStringLiteral(" %1").arg(took, 0, 'f', 0);
        if (!result.Succeeded)
            throw db::DbError(result.message);
        if (walk == deliveries::ClosingWalk::Engine)
            inOneStatement = result.inOneStatement;
        left = outcome(firm);
        undoClosing(firm);
    };
    // A first round, not timed, brings the tables to the state every later round starts from:
    // the first updates of the stock rows find their pages full and move the rows, later ones
    // find the room that the cleanup between runs gives back (runs got faster round by round).
    deliveries::closeDelivery(firm, kDelivery, false, {}, deliveries::ClosingWalk::Engine);
    undoClosing(firm);
    baselineClosing(firm);
    undoClosing(firm);
    for (int run = 0; run < kRuns; ++run) {
        runs.append(QString());
        close(deliveries::ClosingWalk::Engine, closing, closed);
        if (bothWalks) {
            close(deliveries::ClosingWalk::Program, program, walked);
            close(deliveries::ClosingWalk::EngineRowByRow, rowByRow, rowWalked);
        }
        settle(firm);
        const double took = bench::millisecondsOf([&] { baselineClosing(firm); });
        baseline = std::min(baseline, took);
        runs.last() += QStringLiteral(" / %1").arg(took, 0, 'f', 0);
        base = outcome(firm);
        undoClosing(firm);
    }
    std::printf("  closeDelivery            %9.0f ms   %s%s\n", closing, qPrintable(closed),
                inOneStatement ? "   (one statement)" : "");
    if (bothWalks) {
        std::printf("  the program's walk       %9.0f ms   %s\n", program, qPrintable(walked));
        std::printf("  the engine's row walk    %9.0f ms   %s\n", rowByRow, qPrintable(rowWalked));
    }
    std::printf("  one-statement baseline   %9.0f ms   %s\n", baseline, qPrintable(base));
    if (bothWalks) {
        std::printf("  ratio program / baseline %9.2f%s\n", program / baseline,
                    walked == base ? "" : "   (the outcomes differ!)");
        std::printf("  ratio row walk / baseline%9.2f%s\n", rowByRow / baseline,
                    rowWalked == base ? "" : "   (the outcomes differ!)");
    }
    std::printf("  each run (ms, the walks as above / baseline):%s\n", qPrintable(runs.join(QStringLiteral(";"))));
    std::printf("  ratio closing / baseline %9.2f%s   (load %s)\n\n", closing / baseline,
                closed == base ? "" : "   (the outcomes differ!)", qPrintable(bench::loadAverage()));
}

} // namespace

int main(int argc, char** argv)
{
    deliveries::registerDeliveryProcedures(db::ProcedureRegistry::instance());
    return bench::runBench(argc, argv, "bench_closing",
                           QStringLiteral("Closing a delivery against a one-statement baseline."), {},
                           [](const QCommandLineParser&, const BenchEngine& engine) { measureEngine(engine); });
}
