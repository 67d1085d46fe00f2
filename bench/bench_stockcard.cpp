// The stock card of one article (Fisa_Magazie_Intrari, _Iesiri and _Stoc_Final through
// stock::stockCardEntries, stockCardOutputs and articleStock) over 1,000,000 entry lines (100,000
// entries of 10 lines, one article a line position, so each article has 100,000 lines) and
// 1,000,000 consumption rows (one on every line: 3.25 and 0.5 waste). Against it, as the baseline
// measured in the same run on the same data: hand-written queries giving the same rows and
// totals (the two lists, their sums, the article's stock), checked row by row and column by column
// against the card's. Prints both times and the ratio (the paired median of three rounds), per
// engine. --lines changes the number of entry lines.

#include "BenchSupport.h"
#include "database/EngineDialect.h"
#include "entries/logic/EntryStock.h"
#include "stock/logic/StockCard.h"

#include <QCommandLineParser>

using namespace tarvix;
using bench::BenchEngine;
using bench::BenchFirm;

namespace {

constexpr int kLinesPerEntry = 10;

void makeStockCardRows(const db::Database& firm, int lines)
{
    const db::Dialect& d = firm.dialect();
    const QString numbers = QStringLiteral(
        "FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < CAST(? AS INTEGER)) "
        "SELECT i FROM n) AS n -- @sqlite\n"
        "FROM generate_series(1, CAST(? AS INTEGER)) AS n(i) -- @postgres\n");
    const QString date = d.addDays(QStringLiteral("'2024-01-01'"), QStringLiteral("i % 365"));
    db::TransactionGuard tx(firm);
    firm.exec(QStringLiteral("INSERT INTO Cod_Magazie (Cod_Magazie, Descriere_Magazie) VALUES ('M1', 'Magazie')"));
    firm.exec(firm.engineDialect().translateScript(
                  QStringLiteral("INSERT INTO Magazie_Antet (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, "
                                 "Cod_Vama, Cod_Furnizor, DV_Numar, DV_Data, Regim, Validat)\n"
                                 "SELECT 'E' || i, %1, 'M1', 'MA', 'ROBV0300', 'F1', 'DV' || i, %1, '5100', 0\n")
                      .arg(date)
                  + numbers),
              {lines / kLinesPerEntry});
    firm.exec(firm.engineDialect().translateScript(
                  QStringLiteral("INSERT INTO Magazie_Continut (Document_Numar, Document_Data, Cod_Magazie, "
                                 "Cod_Intrare, Document_Pozitia, Art_DV, Cod_MA_PF, Denumire, UM, Cantitate, "
                                 "Cantitate_ramasa)\n"
                                 "SELECT a.Document_Numar, a.Document_Data, 'M1', 'MA', p.i, p.i, 'MAT' || p.i, "
                                 "'Material ' || p.i, 'KG', 1000.125, %1 FROM Magazie_Antet a, (SELECT i\n")
                      .arg(firm.engineDialect().translateScript(QStringLiteral("1000.125 -- @sqlite\n996.375 -- @postgres\n")).trimmed())
                  + numbers + QStringLiteral(") p")),
              {kLinesPerEntry});
    // One consumption row on every line (3.25 + 0.5 of 1000.125, leaving 996.375). The stock
    // follows them through the schema's trigger; PostgreSQL, where a trigger per row costs most,
    // has the lines written with what remains and the triggers left out for the load.
    firm.execScript(QStringLiteral("SET session_replication_role = replica; -- @postgres"));
    firm.exec(QStringLiteral(
        "INSERT INTO Iesiri_Consum (Document_Numar, Document_Data, Cod_Magazie_Sursa, Cod_Intrare_Sursa, "
        "PF_Obtinut_Cod_MA_PF, Consum_Cod_MA_PF, Consum_UM, Consum_Cantitate, Consum_Cantitate_Rebuturi, "
        "Consum_Cod_Magazie, Consum_Cod_Intrare, Consum_Document_Numar, Consum_Document_Data, "
        "Consum_Document_Pozitia) "
        "SELECT 'LIV' || c.Document_Pozitia, '2024-12-01', 'M1', 'MA', 'PF1', c.Cod_MA_PF, 'KG', 3.25, 0.5, "
        "c.Cod_Magazie, c.Cod_Intrare, c.Document_Numar, c.Document_Data, c.Document_Pozitia FROM Magazie_Continut c"));
    firm.execScript(QStringLiteral("SET session_replication_role = DEFAULT; -- @postgres"));
    tx.commit();
    firm.execScript(QStringLiteral("VACUUM ANALYZE Magazie_Antet; -- @postgres\n"
                                   "VACUUM ANALYZE Magazie_Continut; -- @postgres\n"
                                   "VACUUM ANALYZE Iesiri_Consum; -- @postgres\n"
                                   "ANALYZE; -- @sqlite"));
}

// A list's rows and its totals, as text rows to compare.
QStringList describe(const QString& label, const db::ResultSet& rows, const QStringList& totals)
{
    return bench::textRows(rows, label) + QStringList{label + QStringLiteral(" totals | ") + totals.join(u' ')};
}

QString six(const QVariant& value)
{
    return Decimal::fromVariant(value).value_or(Decimal()).toString(6);
}

// Every row the card shows and its totals: the entries, the outputs, the article's stock.
using CardRun = QStringList;

CardRun card(const db::Database& firm, const db::SqlCondition& condition, const QString& article)
{
    const stock::StockCardList in = stock::stockCardEntries(firm, condition);
    const stock::StockCardList out = stock::stockCardOutputs(firm, condition);
    const Decimal total = stock::articleStock(firm, article);
    return describe(QStringLiteral("in"), *in.rows, {in.quantity.toString(6)})
        + describe(QStringLiteral("out"), *out.rows, {out.quantity.toString(6), out.waste.toString(6)})
        + QStringList{QStringLiteral("stock | ") + total.toString(6)};
}

// The same rows and totals written by hand: each list and its sums, the article's stock.
CardRun baseline(const db::Database& firm, const QString& article)
{
    const QString join = QStringLiteral(
        " FROM Magazie_Antet a JOIN Magazie_Continut c ON c.Document_Numar = a.Document_Numar "
        "AND c.Document_Data = a.Document_Data AND c.Cod_Magazie = a.Cod_Magazie AND c.Cod_Intrare = a.Cod_Intrare");
    const QString consumption = QStringLiteral(
        " JOIN Iesiri_Consum k ON k.Consum_Document_Numar = c.Document_Numar AND k.Consum_Document_Data = "
        "c.Document_Data AND k.Consum_Cod_Magazie = c.Cod_Magazie AND k.Consum_Cod_Intrare = c.Cod_Intrare "
        "AND k.Consum_Document_Pozitia = c.Document_Pozitia");
    const QString where = QStringLiteral(" WHERE c.Cod_MA_PF = ?");
    const db::Dialect& d = firm.dialect();
    const auto text = [&d](const char* column) { return d.byCodePoint(QLatin1String(column)); };
    const db::ResultSet in = firm.query(
        QStringLiteral("SELECT c.Cantitate, c.UM, c.Cod_MA_PF, c.Document_Numar, c.Document_Data, c.Document_Pozitia, "
                       "a.DV_Numar, a.DV_Data, c.Art_DV, c.Cantitate_ramasa, c.Cod_Magazie, c.Cod_Intrare, c.Denumire, "
                       "c.Denumire_EN")
            + join + where
            + QStringLiteral(" ORDER BY c.Document_Data, %1, %2, %3, c.Document_Pozitia")
                  .arg(text("c.Document_Numar"), text("c.Cod_Magazie"), text("c.Cod_Intrare")),
        {article});
    const db::ResultSet inTotal = firm.query(QStringLiteral("SELECT SUM(c.Cantitate)") + join + where, {article});
    // The article's lines first (a plain join of the three tables leads PostgreSQL's planner to
    // match every consumption row against the lines: four times slower).
    const QString lines = QStringLiteral("WITH c AS MATERIALIZED (SELECT c.Document_Numar, c.Document_Data, "
                                         "c.Cod_Magazie, c.Cod_Intrare, c.Document_Pozitia")
                          + join + where + QStringLiteral(") ");
    const db::ResultSet out = firm.query(
        lines
            + QStringLiteral("SELECT k.Consum_Cantitate, k.Consum_Cantitate_Rebuturi, k.Consum_UM, k.Document_Numar, "
                             "k.Document_Data, k.Consum_Document_Numar, k.Consum_Document_Data, "
                             "k.PF_Obtinut_Cod_MA_PF AS PF_Obtinut, k.Consum_Cod_Magazie, k.Consum_Cod_Intrare, "
                             "k.Consum_Document_Pozitia FROM c")
            + consumption + QStringLiteral(" ORDER BY k.Document_Data, %1, k.ID").arg(text("k.Document_Numar")),
        {article});
    const db::ResultSet outTotal = firm.query(
        lines + QStringLiteral("SELECT SUM(k.Consum_Cantitate), SUM(k.Consum_Cantitate_Rebuturi) FROM c") + consumption,
        {article});
    const QVariant stock =
        firm.scalar(QStringLiteral("SELECT SUM(Cantitate_ramasa) FROM Magazie_Continut WHERE Cod_MA_PF = ?"), {article});
    return describe(QStringLiteral("in"), in, {six(inTotal.value(0, 0))})
        + describe(QStringLiteral("out"), out, {six(outTotal.value(0, 0)), six(outTotal.value(0, 1))})
        + QStringList{QStringLiteral("stock | ") + six(stock)};
}

void measureStockCard(const BenchEngine& engine, int lines)
{
    const BenchFirm databases(engine, QStringLiteral("Fisa"));
    const db::Database& firm = databases.firm();
    const double setup = bench::millisecondsOf([&] { makeStockCardRows(firm, lines); });
    std::printf("%s (load %s): %d entry lines, %d consumption rows, made in %.0f ms\n", qPrintable(engine.name),
                qPrintable(bench::loadAverage()), lines, lines, setup);
    const QString article = QStringLiteral("MAT1");
    QList<entries::CriterionBox> boxes;
    for (const entries::StockCriterion& c : entries::stockCriteria())
        boxes << entries::CriterionBox{c.name, c.tag, c.name == QLatin1String("Cod_MA_PF") ? article : QString(),
                                         c.label};
    const entries::TagFilter filter = stock::stockCardFilter(firm.dialect(), boxes, QString(), QString());
    // A first round, not timed, compares the two row by row; then three rounds of both, one
    // after the other (which goes first alternates), the ratio their paired median.
    const CardRun mine = card(firm, filter.condition, article);
    bench::requireSameRows(QStringLiteral("the stock card"), baseline(firm, article), mine);
    bench::PairedRuns paired;
    for (int run = 0; run < 3; ++run) {
        const bool programFirst = paired.programFirst();
        double program = programFirst ? bench::millisecondsOf([&] { card(firm, filter.condition, article); }) : 0;
        const double base = bench::millisecondsOf([&] { baseline(firm, article); });
        if (!programFirst)
            program = bench::millisecondsOf([&] { card(firm, filter.condition, article); });
        paired.add(program, base);
    }
    const qsizetype outputs = std::count_if(mine.begin(), mine.end(), [](const QString& row) { return row.startsWith(QLatin1String("out | ")); });
    std::printf("  stock card (3 procedures)  %9.0f ms   %lld entry lines, %lld outputs; %s\n", paired.programMs(),
                static_cast<long long>(mine.size() - outputs - 3), static_cast<long long>(outputs), qPrintable(mine.last()));
    std::printf("  hand-written queries       %9.0f ms   (medians)\n", paired.baselineMs());
    std::printf("  ratio card / baseline      %s   VmHWM %ld kB\n\n", qPrintable(paired.summary()),
                bench::peakResidentKb());
}

} // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption linesOption(QStringLiteral("lines"), QStringLiteral("Entry lines (default 1000000)."),
                                         QStringLiteral("count"), QStringLiteral("1000000"));
    return bench::runBench(argc, argv, "bench_stockcard",
                           QStringLiteral("The stock card of one article against hand-written queries."),
                           {linesOption}, [&](const QCommandLineParser& parser, const BenchEngine& engine) {
                               measureStockCard(engine, parser.value(linesOption).toInt());
                           });
}
