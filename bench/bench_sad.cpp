// Generates the import declaration file of one declaration group of 5,000 articles (one line
// each, by default) on SQLite and on PostgreSQL, and prints its time against a baseline measured
// in the same run on the same rows: the article query alone (IMP_GENERARE_SAD), both in rounds
// (--runs, at least 3), the ratio the paired median of the rounds. Run with --help for the
// options.

#include "BenchSupport.h"
#include "core/Decimal.h"
#include "database/DbError.h"
#include "database/SchemaInstaller.h"
#include "declarations/logic/DeclarationProcedures.h"
#include "declarations/logic/SadGeneration.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTemporaryDir>

using namespace tarvix;
using namespace tarvix::bench;

namespace {

// Price per unit of quantity. The dereference relies on the literal parsing, as it does for kRate
// below.
const Decimal kPrice = *Decimal::fromString(u"2.5");
// Has to equal the Curs_Schimb written in the entry's header (4.9735), so that each line's value
// in lei agrees with the header's rate.
const Decimal kRate = *Decimal::fromString(u"4.9735");

// The key both timed ways ask for. Its values repeat those fillGroup writes into the header
// (office, supplier, import kind, DV_Data, currency, transport document); if one side changes
// alone, the rows are no longer found and the count checks in measure throw.
db::DvGroupKey benchGroup()
{
    return {QStringLiteral("ROBV0300"), QStringLiteral("F1"), QStringLiteral("IM4"), QDate(2024, 3, 20),
            QStringLiteral("EUR"), QStringLiteral("CMR"), std::nullopt};
}

// One entry of the group with `articles` numbered lines, each its own article, in one transaction.
void fillGroup(const db::Database& firm, int articles)
{
    db::TransactionGuard tx(firm);
    firm.exec(QStringLiteral("INSERT INTO Cod_Magazie (Cod_Magazie, Descriere_Magazie) VALUES ('M1', 'Magazie')"));
    // The header goes in before its lines, which repeat its number, document date, warehouse and
    // entry code. The three bound dates are, in order, the document's, DV_Data (the one the group
    // key uses) and Termen, 30 days after DV_Data.
    firm.exec(QStringLiteral("INSERT INTO Magazie_Antet (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, "
                             "Provenienta, Cod_Vama, Cod_Furnizor, Fel_Import, DV_Data, Moneda, Doc_Transport, Termen, "
                             "Curs_Schimb, Validat) VALUES ('B-1', ?, 'M1', 'MA', 'IM', 'ROBV0300', 'F1', 'IM4', ?, "
                             "'EUR', 'CMR', ?, 4.9735, 0)"),
              {QDate(2024, 3, 18), QDate(2024, 3, 20), QDate(2024, 4, 19)});
    for (int i = 1; i <= articles; ++i)
        firm.exec(QStringLiteral("INSERT INTO Magazie_Continut (Document_Numar, Document_Data, Cod_Magazie, "
                                 "Cod_Intrare, Document_Pozitia, Art_DV, Cod_MA_PF, Cod_Vamal, Denumire, Tara_Origine, "
                                 "Cantitate_Supl, Cantitate, UM, UM_Supl, Valoare_Valuta, Valoare_Lei, Colete, Brut, "
                                 "Net, ASY_Aditional) VALUES ('B-1', ?, 'M1', 'MA', ?, ?, 'MAT', ?, ?, 'DE', ?, ?, "
                                 "'KG', 'KGM', ?, ?, 1, ?, ?, '000')"),
                  {QDate(2024, 3, 18), i, i, QStringLiteral("7208%1").arg(i, 7, 10, QLatin1Char('0')),
                   QStringLiteral("Articol de proba %1").arg(i), i, i, (Decimal(i) * kPrice).toVariant(),
                   (Decimal(i) * kPrice * kRate).round(2, Decimal::Rounding::HalfAwayFromZero).toVariant(), i + 1, i});
    tx.commit();
}

void measure(const BenchEngine& engine, int articles, int runs)
{
    const BenchFirm databases(engine, QStringLiteral("Sad"));
    {
        const db::Database& firm = databases.firm();

        QElapsedTimer timer;
        timer.start();
        // Returns after its commit, so the printed load time includes it. The load takes no part
        // in the ratio.
        fillGroup(firm, articles);
        std::printf("%s: a group of %d articles written in %lld ms (load %s)\n", qPrintable(engine.name), articles,
                    static_cast<long long>(timer.elapsed()), qPrintable(loadAverage()));

        // The rounds: the article query alone and the whole generation, one after the other
        // (which goes first alternates), each generation into a folder of its own; the ratio their
        // paired median.
        QList<qint64> sizes;
        // The row count is checked after the clock has stopped. A short or long result throws, so
        // no time is reported for a different amount of work.
        const auto query = [&] {
            int rows = 0;
            const double took = millisecondsOf(
                [&] { rows = declarations::importDeclarationArticles(firm, benchGroup()).rowCount(); });
            if (rows != articles)
                throw db::DbError(QStringLiteral("the query read %1 of %2 articles").arg(rows).arg(articles));
            return took;
        };
        // Only runImportSad is timed; making the folder, filling in the run and checking the
        // result stay outside the measurement.
        const auto generate = [&] {
            QTemporaryDir folder;
            declarations::ImportSadRun run;
            run.group = benchGroup();
            run.header.SadFile = QStringLiteral("BENCH");
            // A fixed date, the group's own, keeps the input the same whatever day the benchmark
            // runs.
            run.options.today = QDate(2024, 3, 20);
            run.destination = {folder.path() + QLatin1Char('/'), folder.path()};
            QDir(folder.path()).mkdir(QStringLiteral("SAD"));
            declarations::SadWritten written;
            const double took = millisecondsOf([&] { written = declarations::runImportSad(firm, run); });
            if (written.articles != articles)
                throw db::DbError(
                    QStringLiteral("the generation wrote %1 of %2 articles").arg(written.articles).arg(articles));
            // The size must be read here: the temporary folder is deleted with its contents when
            // the lambda returns.
            sizes << QFileInfo(written.placement.path).size();
            return took;
        };
        PairedRuns paired;
        for (int round = 0; round < runs; ++round)
            paired.runRound(generate, query, [] {});
        std::printf("  article query alone:          %10.1f ms (median of %d)\n", paired.baselineMs(), runs);
        // The size shown is the first generation's; value(0) would give 0 on an empty list.
        std::printf("  generation of the file:       %10.1f ms (median of %d; %lld bytes)\n", paired.programMs(), runs,
                    static_cast<long long>(sizes.value(0)));
        std::printf("  ratio generation / query: %s   VmRSS %ld kB\n\n", qPrintable(paired.summary()), residentKb());
    }
}

} // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption articlesOption(QStringLiteral("articles"), QStringLiteral("Articles (default 5000)."),
                                            QStringLiteral("n"), QStringLiteral("5000"));
    const QCommandLineOption runsOption(QStringLiteral("runs"),
                                        QStringLiteral("Rounds of both ways, their paired median the ratio "
                                                       "(at least 3, default 5)."),
                                        QStringLiteral("n"), QStringLiteral("5"));
    return bench::runBench(argc, argv, "bench_sad", QStringLiteral("Generation of an import declaration file."),
                           {articlesOption, runsOption}, [&](const QCommandLineParser& parser, const BenchEngine& engine) {
                               // Text that is not a number converts to 0, so the lower bounds also
                               // cover it: "--articles abc" measures one article and "--runs 2"
                               // makes three rounds.
                               measure(engine, qMax(1, parser.value(articlesOption).toInt()),
                                       qMax(3, parser.value(runsOption).toInt()));
                           });
}
