// The DVOT register (DVOT_TOATE, discharge::dvotRegister): 20,000 suspended declarations of one
// entry and two lines each, 1,000,000 consumption rows (25 on every line) and 80,000 tax rows.
// Against it, as the baseline measured in the same run on the same data: one hand-written
// aggregate query giving the same balances (initial, consumed, guarantee and guarantee still
// held per declaration). Prints both times, whether the balances agree, and the ratio, per
// engine.

#include "BenchSupport.h"
#include "database/SchemaInstaller.h"
#include "discharge/logic/DeclarationBalances.h"

#include <QCommandLineParser>

using namespace tarvix;
using bench::BenchEngine;
using bench::BenchFirm;

namespace {

constexpr int kDeclarations = 20000;
constexpr int kRowsPerLine = 25;

void makeDischargeRows(const db::Database& firm)
{
    const db::Dialect& d = firm.dialect();
    const QString numbers = QStringLiteral(
        "FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < CAST(? AS INTEGER)) "
        "SELECT i FROM n) AS n -- @sqlite\n"
        "FROM generate_series(1, CAST(? AS INTEGER)) AS n(i) -- @postgres\n");
    db::TransactionGuard tx(firm);
    firm.exec(QStringLiteral("INSERT INTO Cod_Magazie (Cod_Magazie, Descriere_Magazie) VALUES ('M1', 'Magazie')"));
    const QString date = d.addDays(QStringLiteral("'2024-01-01'"), QStringLiteral("i % 365"));
    firm.exec(firm.engineDialect().translateScript(
                  QStringLiteral("INSERT INTO Magazie_Antet (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, "
                                 "Cod_Vama, Cod_Furnizor, DV_Numar, DV_Data, Fel_Op, Regim, Termen, OP_SUSPENSIVA, "
                                 "Validat)\n"
                                 "SELECT 'E' || i, %1, 'M1', 'MA', 'ROBV0300', 'F1', 'DV' || i, %1, 'IM5', '5100', "
                                 "%2, 1, 0\n")
                      .arg(date, d.addDays(QStringLiteral("'2024-06-01'"), QStringLiteral("i % 365")))
                  + numbers),
              {kDeclarations});
    firm.exec(QStringLiteral(
        "INSERT INTO Magazie_Continut (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia, "
        "Art_DV, Cod_MA_PF, UM, Cantitate, Cantitate_ramasa) "
        "SELECT a.Document_Numar, a.Document_Data, 'M1', 'MA', p.Pozitia, p.Pozitia, 'MAT' || p.Pozitia, 'KG', 1000, "
        "1000 FROM Magazie_Antet a, (SELECT 1 AS Pozitia UNION ALL SELECT 2) p"));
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
    tx.commit();
    firm.execScript(QStringLiteral("VACUUM ANALYZE Magazie_Antet; -- @postgres\n"
                                   "VACUUM ANALYZE Magazie_Continut; -- @postgres\n"
                                   "VACUUM ANALYZE Magazie_Taxare; -- @postgres\n"
                                   "VACUUM ANALYZE Iesiri_Consum; -- @postgres\n"
                                   "ANALYZE; -- @sqlite"));
}

// The same balances by hand: per declaration, the lines' quantity, what the consumption rows
// took, the guaranteed tax and what of it the remaining quantity still holds (rounded once per
// declaration, as the register rounds it).
QString baselineBalances(const db::Database& firm)
{
    const db::ResultSet rows = firm.query(QStringLiteral(
        "SELECT COUNT(*), SUM(Initial), SUM(Consumat), SUM(Garantie), SUM(Ramasa) FROM ("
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
        "WHERE a.OP_SUSPENSIVA <> 0 GROUP BY a.DV_Numar, a.DV_Data, a.Cod_Vama) b"));
    const auto six = [](const QVariant& v, int decimals) {
        return Decimal::fromVariant(v).value_or(Decimal()).toString(decimals);
    };
    return QStringLiteral("%1 declarations, initial %2, consumed %3, guarantee %4, held %5")
        .arg(rows.value(0, 0).toString(), six(rows.value(0, 1), 6), six(rows.value(0, 2), 6), six(rows.value(0, 3), 2),
             six(rows.value(0, 4), 2));
}

QString registerBalances(const QList<discharge::DeclarationBalance>& balances)
{
    Decimal initial;
    Decimal consumed;
    Decimal guarantee;
    Decimal held;
    for (const discharge::DeclarationBalance& b : balances) {
        initial += b.initialQuantity;
        consumed += b.consumedQuantity;
        guarantee += b.guaranteed;
        held += b.guaranteeRemaining;
    }
    return QStringLiteral("%1 declarations, initial %2, consumed %3, guarantee %4, held %5")
        .arg(QString::number(balances.size()), initial.toString(6), consumed.toString(6), guarantee.toString(2),
             held.toString(2));
}

void measureDischarge(const BenchEngine& engine)
{
    const BenchFirm databases(engine, QStringLiteral("Deb"));
    const db::Database& firm = databases.firm();
    const double setup = bench::millisecondsOf([&] { makeDischargeRows(firm); });
    std::printf("%s (load %s): %d declarations, %d consumption rows, made in %.0f ms\n",
                qPrintable(engine.name), qPrintable(bench::loadAverage()), kDeclarations,
                kDeclarations * 2 * kRowsPerLine, setup);
    double registerTime = 1e300;
    double baselineTime = 1e300;
    QString mine;
    QString theirs;
    for (int run = 0; run < 3; ++run) {
        QList<discharge::DeclarationBalance> balances;
        registerTime = std::min(registerTime, bench::millisecondsOf([&] {
                                    balances = discharge::declarationBalances(firm, {});
                                    discharge::dvotRegister(balances, QDate(2024, 12, 31));
                                }));
        mine = registerBalances(balances);
        baselineTime = std::min(baselineTime, bench::millisecondsOf([&] { theirs = baselineBalances(firm); }));
    }
    std::printf("  DVOT_TOATE (dvotRegister)  %9.0f ms   %s\n", registerTime, qPrintable(mine));
    std::printf("  hand-written aggregate     %9.0f ms   %s\n", baselineTime, qPrintable(theirs));
    std::printf("  ratio register / baseline  %9.2f%s\n\n", registerTime / baselineTime,
                mine == theirs ? "" : "   (the balances differ!)");
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runBench(argc, argv, "bench_discharge",
                           QStringLiteral("The DVOT register against a hand-written aggregate."), {},
                           [](const QCommandLineParser&, const BenchEngine& engine) { measureDischarge(engine); });
}
