// Closing a delivery: 1,000 need rows (one material each) over 100,000 stock rows (100 entries of
// 1,000 lines, so 100 rows per material in date order), each need taking four and a half stock
// rows. Against it, as the baseline measured in the same run on the same data: one hand-written
// statement in one transaction that does the same oldest-first consumption (a running sum over
// each material's stock rows) and writes the same consumption rows, every column the closing
// writes. Before anything is timed, the baseline's rows (consumption rows, the stock they leave,
// the delivery's header) are checked against the closing's, row by row: a baseline that differs
// stops the bench with its first differing row. Then five rounds of each, the closing and the
// baseline one after the other in this process (which goes first alternates), after a round not
// timed; the ratio printed is the median of the rounds' ratios. Where the engine runs the
// closing's walk itself, the program's walk and the engine's row walk are measured beside it, in
// the same rounds, and the closing says whether the engine worked the need in one statement.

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
// Timed rounds (--rounds, default 5): the ratio is their paired median, as this machine's
// processors run at speeds up to twice apart from one second to the next. Fewer serve a profile.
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
// the need or all it has, its net share rounded to six decimals, the need row's and the stock
// row's columns copied as the closing copies them; the rows are written in the walk's order. The
// consumption rows move the stock as the closing's do. (Its net share is SQLite's floating
// point where the closing's is exact: the check of the rows shows that this data's figures
// agree.)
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
                  "Consum_Document_Data, Consum_Document_Pozitia, Consum_Denumire, Consum_UM, Consum_DV_Numar, "
                  "Consum_DV_Data, Consum_Art_DV, Consum_Rata, Necesar_Tip, Consum_Unitar_Net_Fisa, Unitar, "
                  "Cantitate_Inainte) "
                  "SELECT ?, ?, ?, ?, s.product, s.material, ROUND(%1 * s.net * 1.0 / s.need, 6), "
                  "ROUND(%1 - ROUND(%1 * s.net * 1.0 / s.need, 6), 6), s.Cod_Magazie, s.Cod_Intrare, s.Document_Numar, "
                  "s.Document_Data, s.Document_Pozitia, s.name, s.unit, s.DV_Numar, s.DV_Data, s.Art_DV, s.rate, "
                  "s.kind, s.per_unit, s.whole, s.r FROM ("
                  "SELECT n.ID, n.PF_Obtinut_Cod_MA_PF AS product, n.Necesar_Cod_MA_PF AS material, "
                  "n.Necesar_Cantitate AS net, n.Necesar_Cantitate + n.Necesar_Cantitate_Rebuturi AS need, "
                  "n.Necesar_Denumire AS name, n.Necesar_UM AS unit, n.Necesar_Rata AS rate, n.Necesar_Tip AS kind, "
                  "n.Necesar_Pe_Unitar AS per_unit, CASE WHEN COALESCE(n.Unitar, 0) <> 0 THEN 1 ELSE 0 END AS whole, "
                  "a.DV_Numar, a.DV_Data, c.Art_DV, a.Document_Data AS entry_date, a.Document_Numar AS entry, "
                  "c.Cod_Magazie, c.Cod_Intrare, c.Document_Numar, c.Document_Data, c.Document_Pozitia, "
                  "c.Cantitate_ramasa AS r, SUM(c.Cantitate_ramasa) OVER (PARTITION BY n.ID ORDER BY "
                  "a.Document_Data, a.Document_Numar, c.Document_Pozitia ROWS UNBOUNDED PRECEDING) AS cum "
                  "FROM Iesiri_Necesar n JOIN Magazie_Continut c ON c.Cod_MA_PF = n.Necesar_Cod_MA_PF "
                  "JOIN Magazie_Antet a ON a.Document_Numar = c.Document_Numar AND a.Document_Data = "
                  "c.Document_Data AND a.Cod_Magazie = c.Cod_Magazie AND a.Cod_Intrare = c.Cod_Intrare")
                      .arg(take)
                  + where.where() + QStringLiteral(" AND ") + kAdmitted
                  + QStringLiteral(") s WHERE s.cum - s.r < s.need ORDER BY s.ID, s.entry_date, s.entry, "
                                   "s.Document_Pozitia"),
              kDelivery.condition().params + where.params);
    const db::SqlCondition header = kDelivery.condition();
    firm.exec(QStringLiteral("UPDATE Iesiri_Antet SET Validat = 1") + header.where(), header.params);
    tx.commit();
}

// What a closing writes, every column: the consumption rows (in the walk's order, their own
// counter aside), the stock rows they took from, the delivery's header.
QStringList written(const db::Database& firm)
{
    return bench::writtenRows(
        firm, {{QStringLiteral("Iesiri_Consum"),
                QStringLiteral("Consum_Cod_MA_PF, Consum_Document_Data, Consum_Document_Numar, Consum_Document_Pozitia"),
                {QStringLiteral("ID")}},
               {QStringLiteral("Magazie_Continut"), QStringLiteral("Document_Data, Document_Numar, Document_Pozitia"),
                {}, QStringLiteral("Cantitate_ramasa <> Cantitate")},
               {QStringLiteral("Iesiri_Antet"), QStringLiteral("Document_Numar, Document_Data")}});
}

// The consumption rows' count and what they took, to print.
QString outcome(const db::Database& firm)
{
    const db::ResultSet rs =
        firm.query(QStringLiteral("SELECT COUNT(*), SUM(Consum_Cantitate + Consum_Cantitate_Rebuturi), "
                                  "SUM(Consum_Cantitate_Rebuturi) FROM Iesiri_Consum"));
    const auto six = [](const QVariant& value) {
        return Decimal::fromVariant(value).value_or(Decimal()).round(6, Decimal::Rounding::HalfEven).toShortString();
    };
    return QStringLiteral("%1 rows, %2 taken, %3 waste").arg(rs.value(0, 0).toString(), six(rs.value(0, 1)), six(rs.value(0, 2)));
}

// Gives the stock back and opens the delivery again.
void undoClosing(const db::Database& firm)
{
    db::TransactionGuard tx(firm);
    deliveries::removeDeliveryConsumption(firm, kDelivery);
    const db::SqlCondition header = kDelivery.condition();
    firm.exec(QStringLiteral("UPDATE Iesiri_Antet SET Validat = 0") + header.where(), header.params);
    tx.commit();
}

void measureEngine(const BenchEngine& engine, int rounds)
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
    // Where the engine runs the walk, the program's walk and the engine's row walk are measured
    // too, in the same rounds.
    const bool bothWalks = firm.dialect().runsStoredFunctions();
    bool inOneStatement = false;
    const auto close = [&](deliveries::ClosingWalk walk) {
        settle(firm);
        deliveries::CloseDeliveryResult result;
        const double took = bench::millisecondsOf(
            [&] { result = deliveries::closeDelivery(firm, kDelivery, false, {}, walk); });
        if (!result.Succeeded)
            throw db::DbError(result.message);
        if (walk == deliveries::ClosingWalk::Engine)
            inOneStatement = result.inOneStatement;
        return took;
    };
    const auto base = [&] {
        settle(firm);
        return bench::millisecondsOf([&] { baselineClosing(firm); });
    };
    // The round not timed brings the tables to the state every later round starts from (the
    // first updates of the stock rows find their pages full and move the rows, later ones find
    // the room that the cleanup between runs gives back), and shows that the baseline writes
    // what each walk writes.
    base();
    const QStringList baselineRows = written(firm);
    const QString baseOutcome = outcome(firm);
    undoClosing(firm);
    const QList<std::pair<deliveries::ClosingWalk, const char*>> walks =
        bothWalks ? QList<std::pair<deliveries::ClosingWalk, const char*>>{{deliveries::ClosingWalk::Engine, "the closing"},
                                                                          {deliveries::ClosingWalk::Program, "the program's walk"},
                                                                          {deliveries::ClosingWalk::EngineRowByRow, "the engine's row walk"}}
                  : QList<std::pair<deliveries::ClosingWalk, const char*>>{{deliveries::ClosingWalk::Engine, "the closing"}};
    QString closed;
    for (const auto& [walk, name] : walks) {
        close(walk);
        bench::requireSameRows(QString::fromLatin1(name), baselineRows, written(firm));
        if (walk == deliveries::ClosingWalk::Engine)
            closed = outcome(firm);
        undoClosing(firm);
    }
    // The rounds: in each, every walk and the baseline, the first of them alternating.
    QList<bench::PairedRuns> paired(walks.size());
    for (int run = 0; run < rounds; ++run) {
        const bool programFirst = paired.first().programFirst();
        double baseline = 0;
        if (!programFirst) {
            baseline = base();
            undoClosing(firm);
        }
        QList<double> took;
        for (const auto& [walk, name] : walks) {
            took << close(walk);
            undoClosing(firm);
        }
        if (programFirst) {
            baseline = base();
            undoClosing(firm);
        }
        for (qsizetype w = 0; w < walks.size(); ++w)
            paired[w].add(took.at(w), baseline);
    }
    std::printf("  closeDelivery            %9.0f ms   %s%s\n", paired.first().programMs(), qPrintable(closed),
                inOneStatement ? "   (one statement)" : "");
    if (bothWalks) {
        std::printf("  the program's walk       %9.0f ms\n", paired.at(1).programMs());
        std::printf("  the engine's row walk    %9.0f ms\n", paired.at(2).programMs());
    }
    std::printf("  one-statement baseline   %9.0f ms   %s   (medians)\n", paired.first().baselineMs(),
                qPrintable(baseOutcome));
    if (bothWalks) {
        std::printf("  ratio program / baseline  %s\n", qPrintable(paired.at(1).summary()));
        std::printf("  ratio row walk / baseline %s\n", qPrintable(paired.at(2).summary()));
    }
    std::printf("  ratio closing / baseline  %s\n\n", qPrintable(paired.first().summary()));
}

} // namespace

int main(int argc, char** argv)
{
    deliveries::registerDeliveryProcedures(db::ProcedureRegistry::instance());
    const QCommandLineOption roundsOption(QStringLiteral("rounds"),
                                          QStringLiteral("Timed rounds, their paired median the ratio (default 5)."),
                                          QStringLiteral("n"), QString::number(kRuns));
    return bench::runBench(argc, argv, "bench_closing",
                           QStringLiteral("Closing a delivery against a one-statement baseline."), {roundsOption},
                           [&](const QCommandLineParser& parser, const BenchEngine& engine) {
                               measureEngine(engine, qMax(1, parser.value(roundsOption).toInt()));
                           });
}
