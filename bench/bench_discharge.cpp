// The DVOT register (DVOT_TOATE, discharge::dvotRegister): 20,000 suspended declarations of one
// entry and two lines each, 1,000,000 consumption rows (25 on every line) and 80,000 tax rows.
// Against it, as the baseline measured in the same run on the same data: one hand-written
// aggregate query giving the same balances (initial, consumed, guarantee and guarantee still
// held per declaration), checked declaration by declaration against the register's. Prints both
// times and the ratio (the paired median of three rounds), per engine.

#include "BenchSupport.h"
#include "database/DbValue.h"
#include "database/SchemaInstaller.h"
#include "discharge/logic/DeclarationBalances.h"

#include <QCommandLineParser>

using namespace tarvix;
using bench::BenchEngine;
using bench::BenchFirm;

namespace {

// Fills a fresh firm database with generated declarations, then computes their balances in two
// ways, through the discharge module and through one SQL query. Both results are turned into text
// rows by the same formatter and sorted, so they can be compared as plain string lists before the
// timed rounds start. The rounds then run both ways on the same unchanged data, swapping which
// goes first, and the medians are printed. The data has to be committed and analyzed before either
// way runs.
constexpr int kDeclarations = 20000;
// Bound as the row limit of the consumption insert and used again in the printed total: 20,000
// declarations * 2 lines * 25 = 1,000,000.
constexpr int kRowsPerLine = 25;

// Builds the data with set-based inserts, in dependency order: lines are selected from the
// headers, and tax and consumption rows from the lines, so keys are copied and not generated
// twice.
void makeDischargeRows(const db::Database& firm)
{
    const db::Dialect& d = firm.dialect();
    // Two spellings of the same number source, one per engine tag. Each ends in a newline because
    // the tag belongs to its own line, and each has a single placeholder, so one bound value fits
    // either. Both expose a column i under the alias n.
    const QString numbers = QStringLiteral(
        "FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < CAST(? AS INTEGER)) "
        "SELECT i FROM n) AS n -- @sqlite\n"
        "FROM generate_series(1, CAST(? AS INTEGER)) AS n(i) -- @postgres\n");
    db::TransactionGuard tx(firm);
    firm.exec(QStringLiteral("INSERT INTO Cod_Magazie (Cod_Magazie, Descriere_Magazie) VALUES ('M1', 'Magazie')"));
    // A piece of SQL, not a date: it is evaluated per row, where i is the generated number. Row 1
    // gives 2024-01-02 and row 364 gives 2024-12-30, so all declarations are dated before the
    // register's date of 2024-12-31.
    const QString date = d.addDays(QStringLiteral("'2024-01-01'"), QStringLiteral("i % 365"));
    // The same expression fills the document's and the declaration's date. Terms run from
    // 2024-06-01 to 2025-05-31, so they fall on both sides of the register's date. OP_SUSPENSIVA
    // is 1 on every header, which the baseline's filter relies on to keep all of them.
    firm.exec(firm.engineDialect().translateScript(
                  QStringLiteral("INSERT INTO Magazie_Antet (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, "
                                 "Cod_Vama, Cod_Furnizor, DV_Numar, DV_Data, Fel_Op, Regim, Termen, OP_SUSPENSIVA, "
                                 "Validat)\n"
                                 "SELECT 'E' || i, %1, 'M1', 'MA', 'ROBV0300', 'F1', 'DV' || i, %1, 'IM5', '5100', "
                                 "%2, 1, 0\n")
                      .arg(date, d.addDays(QStringLiteral("'2024-06-01'"), QStringLiteral("i % 365")))
                  + numbers),
              {kDeclarations});
    // The unconditioned join with a two-row subquery doubles the headers into 40,000 lines, at
    // positions 1 and 2 with materials MAT1 and MAT2.
    firm.exec(QStringLiteral(
        "INSERT INTO Magazie_Continut (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia, "
        "Art_DV, Cod_MA_PF, UM, Cantitate, Cantitate_ramasa) "
        "SELECT a.Document_Numar, a.Document_Data, 'M1', 'MA', p.Pozitia, p.Pozitia, 'MAT' || p.Pozitia, 'KG', 1000, "
        "1000 FROM Magazie_Antet a, (SELECT 1 AS Pozitia UNION ALL SELECT 2) p"));
    // Two tax rows per line, of which the baseline counts only the one with mode 'S' as guarantee:
    // 123.45 a line, 246.90 a declaration. The 'A' row of 67.89 is there to be left out.
    firm.exec(QStringLiteral(
        "INSERT INTO Magazie_Taxare (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia, "
        "Cod_MA_PF, Cod_Taxa, Baza_Impozitare, Procent_Taxa, Valoare_Taxa, Modalitate_Plata) "
        "SELECT c.Document_Numar, c.Document_Data, c.Cod_Magazie, c.Cod_Intrare, c.Document_Pozitia, c.Cod_MA_PF, "
        "t.Cod, 1000, 10, t.Suma, t.Mod FROM Magazie_Continut c, "
        "(SELECT '01' AS Cod, 123.45 AS Suma, 'S' AS Mod UNION ALL SELECT '03', 67.89, 'A') t"));
    // 25 consumption rows on every line: net 3.25 and waste 0.5 each.
    firm.exec(firm.engineDialect().translateScript(
                  QStringLiteral("INSERT INTO Iesiri_Consum (Document_Numar, Document_Data, Cod_Magazie_Sursa, "
                                 "Cod_Intrare_Sursa, Consum_Cod_MA_PF, Consum_Cantitate, Consum_Cantitate_Rebuturi, "
                                 "Consum_Cod_Magazie, Consum_Cod_Intrare, Consum_Document_Numar, Consum_Document_Data, "
                                 "Consum_Document_Pozitia)\n"
                                 "SELECT 'LIV' || (n.i % 1000), '2024-12-01', 'M1', 'MA', c.Cod_MA_PF, 3.25, 0.5, "
                                 "c.Cod_Magazie, c.Cod_Intrare, c.Document_Numar, c.Document_Data, c.Document_Pozitia "
                                 "FROM Magazie_Continut c, (SELECT i\n")
                  + numbers + QStringLiteral(") n")),
              {kRowsPerLine});
    // Must come before the maintenance script: PostgreSQL refuses VACUUM inside a transaction
    // block.
    tx.commit();
    // Gives the planner statistics on the freshly loaded tables, so that neither way is timed on
    // plans chosen without them.
    firm.execScript(QStringLiteral("VACUUM ANALYZE Magazie_Antet; -- @postgres\n"
                                   "VACUUM ANALYZE Magazie_Continut; -- @postgres\n"
                                   "VACUUM ANALYZE Magazie_Taxare; -- @postgres\n"
                                   "VACUUM ANALYZE Iesiri_Consum; -- @postgres\n"
                                   "ANALYZE; -- @sqlite"));
}

// A declaration's balances as one text row: its key, initial, consumed, guarantee, still held.
QString balanceRow(const QString& number, const QDate& date, const QString& office, const Decimal& initial,
                   const Decimal& consumed, const Decimal& guarantee, const Decimal& held)
{
    // Fixed decimals, six for quantities and two for money, make equal amounts equal as text even
    // when the two ways carry them at different scales.
    return QStringList{number, date.toString(Qt::ISODate), office, initial.toString(6), consumed.toString(6),
                       guarantee.toString(2), held.toString(2)}
        .join(QStringLiteral(" | "));
}

// The same balances by hand: per declaration, the lines' quantity, what the consumption rows
// took, the guaranteed tax and what of it the remaining quantity still holds (rounded once per
// declaration, as the register rounds it); one row per declaration, in the key's order.
QStringList baselineBalances(const db::Database& firm)
{
    // Consumption and tax are each summed per line before the join; joined raw, a line's 25
    // consumption and 2 tax rows would multiply each other. The left joins keep lines that have
    // neither. Here a line loses 25 * 3.75 = 93.75 of 1000, so a declaration shows 2000 initial,
    // 187.5 consumed, 246.90 guarantee, and 246.90 * 0.90625 = 223.753125 held, rounded to 223.75.
    // Quantity is a divisor, so lines must not have zero; the factor 1.0 prevents integer
    // division.
    const db::ResultSet rows = firm.query(QStringLiteral(
        "SELECT a.DV_Numar, a.DV_Data, a.Cod_Vama, SUM(c.Cantitate) AS Initial, SUM(COALESCE(k.Luat, 0)) AS Consumat, "
        "SUM(COALESCE(t.G, 0)) AS Garantie, "
        "ROUND(SUM(COALESCE(t.G, 0) * (c.Cantitate - COALESCE(k.Luat, 0)) * 1.0 / c.Cantitate), 2) AS Ramasa "
        "FROM Magazie_Antet a JOIN Magazie_Continut c ON c.Document_Numar = a.Document_Numar "
        "AND c.Document_Data = a.Document_Data AND c.Cod_Magazie = a.Cod_Magazie AND c.Cod_Intrare = a.Cod_Intrare "
        "LEFT JOIN (SELECT Consum_Document_Numar, Consum_Document_Data, Consum_Cod_Magazie, Consum_Cod_Intrare, "
        "Consum_Document_Pozitia, SUM(Consum_Cantitate + Consum_Cantitate_Rebuturi) AS Luat FROM Iesiri_Consum "
        "GROUP BY Consum_Document_Numar, Consum_Document_Data, Consum_Cod_Magazie, Consum_Cod_Intrare, "
        "Consum_Document_Pozitia) k ON k.Consum_Document_Numar = c.Document_Numar "
        "AND k.Consum_Document_Data = c.Document_Data AND k.Consum_Cod_Magazie = c.Cod_Magazie "
        "AND k.Consum_Cod_Intrare = c.Cod_Intrare AND k.Consum_Document_Pozitia = c.Document_Pozitia "
        "LEFT JOIN (SELECT Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia, "
        "SUM(CASE WHEN Modalitate_Plata = 'S' THEN Valoare_Taxa ELSE 0 END) AS G FROM Magazie_Taxare "
        "GROUP BY Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia) t "
        "ON t.Document_Numar = c.Document_Numar AND t.Document_Data = c.Document_Data "
        "AND t.Cod_Magazie = c.Cod_Magazie AND t.Cod_Intrare = c.Cod_Intrare AND t.Document_Pozitia = c.Document_Pozitia "
        "WHERE a.OP_SUSPENSIVA <> 0 GROUP BY a.DV_Numar, a.DV_Data, a.Cod_Vama ORDER BY a.DV_Numar, a.DV_Data, a.Cod_Vama"));
    QStringList balances;
    balances.reserve(rows.rowCount());
    // A value that does not convert to a decimal counts as zero.
    const auto number = [&rows](int r, int c) { return Decimal::fromVariant(rows.value(r, c)).value_or(Decimal()); };
    for (int r = 0; r < rows.rowCount(); ++r)
        balances << balanceRow(rows.value(r, 0).toString(), db::DbValue::toDate(rows.value(r, 1)),
                               rows.value(r, 2).toString(), number(r, 3), number(r, 4), number(r, 5), number(r, 6));
    return balances;
}

// The register's balances as the same rows, in the same order.
QStringList registerBalances(const QList<discharge::DeclarationBalance>& balances)
{
    QStringList rows;
    rows.reserve(balances.size());
    for (const discharge::DeclarationBalance& b : balances)
        rows << balanceRow(b.key.DV_Numar, b.key.DV_Data, b.key.Cod_Vama, b.initialQuantity, b.consumedQuantity,
                           b.guaranteed, b.guaranteeRemaining);
    // Sorted by Qt's string comparison, as the caller sorts the baseline's rows, because a
    // database's collation may order text differently.
    rows.sort();
    return rows;
}

// Loads, checks, then times one engine. The check comes first, so the times compared belong to two
// computations of the same balances.
void measureDischarge(const BenchEngine& engine)
{
    const BenchFirm databases(engine, QStringLiteral("Deb"));
    const db::Database& firm = databases.firm();
    const double setup = bench::millisecondsOf([&] { makeDischargeRows(firm); });
    std::printf("%s (load %s): %d declarations, %d consumption rows, made in %.0f ms\n",
                qPrintable(engine.name), qPrintable(bench::loadAverage()), kDeclarations,
                kDeclarations * 2 * kRowsPerLine, setup);
    // The time covers both reading the balances and building the register from them. The register
    // itself is discarded; the balances are declared outside the timed lambda so they can be
    // returned for the check.
    const auto registerRun = [&] {
        QList<discharge::DeclarationBalance> balances;
        const double took = bench::millisecondsOf([&] {
            balances = discharge::declarationBalances(firm, {});
            discharge::dvotRegister(balances, QDate(2024, 12, 31));
        });
        return std::pair{took, balances};
    };
    // This run is not timed. Its rows serve the comparison, and their number is later printed as
    // the count of declarations.
    QStringList theirs = baselineBalances(firm);
    theirs.sort();
    bench::requireSameRows(QStringLiteral("the DVOT register's balances"), theirs,
                           registerBalances(registerRun().second));
    bench::PairedRuns paired;
    for (int run = 0; run < 3; ++run) {
        // Kept for the whole round, since both tests below must see the same answer for the
        // register to run exactly once, either before or after the baseline.
        const bool programFirst = paired.programFirst();
        double program = programFirst ? registerRun().first : 0;
        const double base = bench::millisecondsOf([&] { baselineBalances(firm); });
        if (!programFirst)
            program = registerRun().first;
        // Both times of a round are added together, because the ratio is taken within rounds and
        // not between separate medians.
        paired.add(program, base);
    }
    std::printf("  DVOT_TOATE (dvotRegister)  %9.0f ms   %lld declarations\n", paired.programMs(),
                static_cast<long long>(theirs.size()));
    std::printf("  hand-written aggregate     %9.0f ms   (medians)\n", paired.baselineMs());
    std::printf("  ratio register / baseline  %s\n\n", qPrintable(paired.summary()));
}

} // namespace

// The benchmark adds no options of its own, so the callback ignores the parser and needs only the
// engine it is given.
int main(int argc, char** argv)
{
    return bench::runBench(argc, argv, "bench_discharge",
                           QStringLiteral("The DVOT register against a hand-written aggregate."), {},
                           [](const QCommandLineParser&, const BenchEngine& engine) { measureDischarge(engine); });
}
