// The take-over of an export invoice's lines (invoices::takeOverDeliveries): 1,000 closed
// deliveries of 50 lines each (50,000 lines, one consumption row each from a USD entry) taken
// over into one EUR invoice and valued in mode 3 with waste, in one transaction. Against it, as
// the baseline measured in the same run on the same data: one hand-written INSERT ... SELECT of
// the same lines (numbered, with the article's data and the delivery line they came from, no
// valuation), checked row by row and column by column against the lines the take-over's
// generation writes. Prints the take-over's time, its generation's and valuation's, the
// baseline's and the ratio of the generation to the baseline (paired median), per engine.

#include "BenchSupport.h"
#include "database/EngineDialect.h"
#include "database/DbValue.h"
#include "invoices/logic/InvoiceTakeOver.h"
#include "invoices/logic/InvoiceValuation.h"

#include <QCommandLineParser>

using namespace tarvix;
using bench::BenchEngine;
using bench::BenchFirm;

namespace {

constexpr int kDeliveries = 1000;
constexpr int kLinesPerDelivery = 50;
const int kRuns = qEnvironmentVariableIntValue("TARVIX_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("TARVIX_BENCH_RUNS") : 3;

const db::ExportInvoiceKey kBenchInvoice{QStringLiteral("F-BENCH"), QDate(2024, 12, 31)};

void makeInvoiceRows(const db::Database& firm)
{
    const db::Dialect& d = firm.dialect();
    const QString numbers = QStringLiteral(
        "FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < CAST(? AS INTEGER)) "
        "SELECT i FROM n) AS n -- @sqlite\n"
        "FROM generate_series(1, CAST(? AS INTEGER)) AS n(i) -- @postgres\n");
    db::TransactionGuard tx(firm);
    firm.exec(QStringLiteral("INSERT INTO Cod_Magazie (Cod_Magazie, Descriere_Magazie) VALUES ('M1', 'Magazie')"));
    // The products and the materials, and one USD entry with a line of each material.
    firm.exec(firm.engineDialect().translateScript(QStringLiteral("INSERT INTO MA_PF (Cod_MA_PF, Denumire_RO, Denumire_EN, UM, Cod_Vamal, "
                                               "Greutate_Neta, Pret_Unitar, Grupa)\n"
                                               "SELECT 'PF' || i, 'Produs ' || i, 'Product ' || i, 'BUC', "
                                               "'61091000000', 0.25, 3, 'PF'\n")
                                + numbers),
              {kLinesPerDelivery});
    firm.exec(QStringLiteral("INSERT INTO Magazie_Antet (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, "
                             "Moneda, Curs_Schimb) VALUES ('E1', '2024-01-02', 'M1', 'MA', 'USD', 4.5)"));
    firm.exec(firm.engineDialect().translateScript(QStringLiteral("INSERT INTO Magazie_Continut (Document_Numar, Document_Data, "
                                               "Cod_Magazie, Cod_Intrare, Document_Pozitia, Cod_MA_PF, UM, Cantitate, "
                                               "Cantitate_ramasa, Valoare_Valuta)\n"
                                               "SELECT 'E1', '2024-01-02', 'M1', 'MA', i, 'MAT' || i, 'KG', "
                                               "1000000, 1000000, 2000000\n")
                                + numbers),
              {kLinesPerDelivery});
    const QString date = d.addDays(QStringLiteral("'2024-02-01'"), QStringLiteral("i % 300"));
    firm.exec(firm.engineDialect().translateScript(
                  QStringLiteral("INSERT INTO Iesiri_Antet (Document_Numar, Document_Data, Cod_Magazie_Sursa, "
                                 "Cod_Intrare_Sursa, Moneda, Curs_Schimb, Validat)\n"
                                 "SELECT 'LIV' || i, %1, 'M1', 'MA', 'EUR', 4.97, 1\n")
                      .arg(date)
                  + numbers),
              {kDeliveries});
    firm.exec(firm.engineDialect().translateScript(QStringLiteral("INSERT INTO Iesiri_Continut (Document_Numar, Document_Data, "
                                               "Cod_Magazie_Sursa, Cod_Intrare_Sursa, Pozitia, Cod_MA_PF, Denumire, "
                                               "Tara_Origine, Cantitate, UM, Pret_unitar, Valoare_Valuta)\n"
                                               "SELECT a.Document_Numar, a.Document_Data, 'M1', 'MA', n.i, 'PF' || n.i, "
                                               "'Produs', 'RO', 10, 'BUC', 2.55, 25.5 FROM Iesiri_Antet a, (SELECT i\n")
                                + numbers + QStringLiteral(") n")),
              {kLinesPerDelivery});
    firm.exec(QStringLiteral(
        "INSERT INTO Iesiri_Consum (Document_Numar, Document_Data, Cod_Magazie_Sursa, Cod_Intrare_Sursa, "
        "PF_Obtinut_Cod_MA_PF, Consum_Cod_MA_PF, Consum_Cantitate, Consum_Cantitate_Rebuturi, Consum_Cod_Magazie, "
        "Consum_Cod_Intrare, Consum_Document_Numar, Consum_Document_Data, Consum_Document_Pozitia, Consum_DV_Numar) "
        "SELECT d.Document_Numar, d.Document_Data, 'M1', 'MA', d.Cod_MA_PF, 'MAT' || d.Pozitia, 2, 0.5, 'M1', 'MA', "
        "'E1', '2024-01-02', d.Pozitia, 'DV1' FROM Iesiri_Continut d"));
    firm.exec(QStringLiteral("INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, Moneda, Curs_Schimb) "
                             "VALUES (?, ?, 'EUR', 4.95)"),
              {kBenchInvoice.Document_Numar, kBenchInvoice.Document_Data});
    tx.commit();
    firm.execScript(QStringLiteral("VACUUM ANALYZE Iesiri_Antet; -- @postgres\n"
                                   "VACUUM ANALYZE Iesiri_Continut; -- @postgres\n"
                                   "VACUUM ANALYZE Iesiri_Consum; -- @postgres\n"
                                   "ANALYZE; -- @sqlite"));
}

// The same lines by hand, numbered in the deliveries' order, in one statement.
int baselineLines(const db::Database& firm)
{
    db::TransactionGuard tx(firm);
    firm.exec(QStringLiteral("DELETE FROM Factura_Export_Continut"));
    const int written = firm.execAffected(
        QStringLiteral(
            "INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, Pozitia, Cod_MA_PF, Comanda, "
            "Denumire, Denumire_1, Exista_Preferinte, Preferinte, Tara_Origine, Cod_Vamal, Cantitate, UM, "
            "Pret_Unitar, Valoare, Net, Brut, Iesire_Numar, Iesire_Data, Iesire_Cod_Magazie, Iesire_Cod_Intrare, "
            "Iesire_Pozitia) "
            "SELECT ?, ?, ROW_NUMBER() OVER (ORDER BY a.Document_Data, a.Document_Numar, d.Pozitia), d.Cod_MA_PF, "
            "d.Comanda, COALESCE(m.Denumire_RO, d.Denumire), COALESCE(m.Denumire_EN, d.Denumire_1), 0, d.Preferinte, "
            "d.Tara_Origine, COALESCE(m.Cod_Vamal, d.Cod_Vamal), d.Cantitate, COALESCE(m.UM, d.UM), m.Pret_Unitar, "
            "d.Cantitate * m.Pret_Unitar, d.Cantitate * m.Greutate_Neta, d.Cantitate * m.Greutate_Neta, "
            "d.Document_Numar, d.Document_Data, d.Cod_Magazie_Sursa, d.Cod_Intrare_Sursa, d.Pozitia "
            "FROM Iesiri_Antet a JOIN Iesiri_Continut d ON d.Document_Numar = a.Document_Numar "
            "AND d.Document_Data = a.Document_Data AND d.Cod_Magazie_Sursa = a.Cod_Magazie_Sursa "
            "AND d.Cod_Intrare_Sursa = a.Cod_Intrare_Sursa LEFT JOIN MA_PF m ON m.Cod_MA_PF = d.Cod_MA_PF "
            "WHERE a.Validat <> 0"),
        {kBenchInvoice.Document_Numar, kBenchInvoice.Document_Data});
    tx.commit();
    return written;
}

// The invoice's lines, every column.
QStringList invoiceLines(const db::Database& firm)
{
    return bench::writtenRows(firm, {{QStringLiteral("Factura_Export_Continut"),
                                      QStringLiteral("Document_Numar, Document_Data, Pozitia")}});
}

void measureTakeOver(const BenchEngine& engine)
{
    const BenchFirm databases(engine, QStringLiteral("Fex"));
    const db::Database& firm = databases.firm();
    const double setup = bench::millisecondsOf([&] { makeInvoiceRows(firm); });
    invoices::TakeOverChoice choice;
    choice.invoice = kBenchInvoice;
    choice.modeCode = QStringLiteral("3");
    choice.withWaste = true;
    choice.replaceLines = true;
    choice.currencyDecimals = 2;
    const db::ResultSet offered = invoices::offeredDeliveries(firm, kBenchInvoice);
    for (int row = 0; row < offered.rowCount(); ++row)
        choice.deliveries << db::DeliveryKey{offered.value(row, 0).toString(), db::DbValue::toDate(offered.value(row, 1)),
                                             offered.value(row, 2).toString(), offered.value(row, 3).toString()};
    std::printf("%s (load %s): %d deliveries, %d lines, made in %.0f ms\n", qPrintable(engine.name),
                qPrintable(bench::loadAverage()), int(choice.deliveries.size()), kDeliveries * kLinesPerDelivery, setup);
    // The baseline writes the lines as the take-over's generation writes them, before their
    // valuation: it is compared, row by row and column by column, with the generation, and the
    // ratio is the generation's (in its own transaction, the old lines deleted first, as the
    // baseline does). The whole take-over, generation and valuation, is timed beside it.
    const auto generate = [&] {
        db::TransactionGuard tx(firm);
        const double took = bench::millisecondsOf([&] {
            firm.exec(QStringLiteral("DELETE FROM Factura_Export_Continut"));
            invoices::generateInvoiceLines(firm, kBenchInvoice, choice.deliveries);
        });
        tx.commit();
        return took;
    };
    int theirs = baselineLines(firm);
    const QStringList baselineRows = invoiceLines(firm);
    generate();
    bench::requireSameRows(QStringLiteral("generateInvoiceLines"), baselineRows, invoiceLines(firm));
    bench::PairedRuns paired;
    QList<double> takeOver;
    QList<double> valuation;
    int mine = 0;
    for (int run = 0; run < kRuns; ++run) {
        const bool programFirst = paired.programFirst();
        double program = programFirst ? generate() : 0;
        const double base = bench::millisecondsOf([&] { theirs = baselineLines(firm); });
        if (!programFirst)
            program = generate();
        paired.add(program, base);
        {
            db::TransactionGuard tx(firm);
            valuation << bench::millisecondsOf(
                [&] { invoices::valueInvoiceLines(firm, kBenchInvoice, true, choice.modeCode, 2); });
            tx.commit();
        }
        takeOver << bench::millisecondsOf([&] { mine = invoices::takeOverDeliveries(firm, choice); });
    }
    std::printf("  take-over, generated and valued %9.0f ms   %d lines\n", bench::median(takeOver), mine);
    std::printf("    of which generation %.0f ms, valuation %.0f ms (medians, measured apart)\n", paired.programMs(),
                bench::median(valuation));
    std::printf("  hand-written INSERT ... SELECT  %9.0f ms   %d lines\n", paired.baselineMs(), theirs);
    std::printf("  ratio generation / baseline     %s\n\n", qPrintable(paired.summary()));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runBench(argc, argv, "bench_exportinvoice",
                           QStringLiteral("The take-over of an export invoice's lines against an INSERT ... SELECT."),
                           {}, [](const QCommandLineParser&, const BenchEngine& engine) { measureTakeOver(engine); });
}
