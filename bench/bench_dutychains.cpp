// Recalculates the duties of every declaration group of a firm (10,000 groups of two lines by
// default) through the batch recalculation, on SQLite and on PostgreSQL, and prints the time per
// group against a baseline measured in the same run on the same rows: hand-written SQL that does
// the same group's work and writes, by a fixed list of prepared statements (below, not tunable),
// in transactions of as many groups as the batch's. A first round checks, row by row and column
// by column, that the baseline wrote the recalculation's rows. Then both ways run in rounds
// (--runs, at least 3), one after the other, on lines set back to how they were made; the ratio
// is the median of the rounds' ratios. Run with --help for the options.

#include "BenchSupport.h"
#include "database/DbError.h"
#include "database/Dialect.h"
#include "database/EngineDialect.h"
#include "database/SchemaInstaller.h"
#include "database/procedures/ProcedureRegistry.h"
#include "entries/logic/BatchRecalculation.h"
#include "entries/logic/EntryProcedures.h"

#include <QCommandLineParser>
#include <QCoreApplication>

using namespace tarvix;
using namespace tarvix::bench;

namespace {


// The firm's groups: one header each (its own customs office), two lines with duty, commission
// and VAT rates, in one transaction.
void fillGroups(const db::Database& firm, int groups)
{
    db::TransactionGuard tx(firm);
    firm.exec(QStringLiteral("INSERT INTO Cod_Magazie (Cod_Magazie, Descriere_Magazie) VALUES ('M1', 'Magazie')"));
    for (int i = 1; i <= groups; ++i) {
        const QString number = QStringLiteral("B-%1").arg(i);
        firm.exec(QStringLiteral("INSERT INTO Magazie_Antet (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, "
                                 "Provenienta, Cod_Vama, Cod_Furnizor, Fel_Import, DV_Data, Moneda, Doc_Transport, "
                                 "Termen, Curs_Schimb, Validat) VALUES (?, ?, 'M1', 'MA', 'IM', ?, 'F1', 'IM4', ?, "
                                 "'EUR', 'CMR', ?, 4.9735, 0)"),
                  {number, QDate(2024, 3, 18), QStringLiteral("RO%1").arg(i), QDate(2024, 3, 20), QDate(2024, 4, 19)});
        for (int line = 1; line <= 2; ++line)
            firm.exec(QStringLiteral("INSERT INTO Magazie_Continut (Document_Numar, Document_Data, Cod_Magazie, "
                                     "Cod_Intrare, Document_Pozitia, Art_DV, Cod_MA_PF, Cod_Vamal, Tara_Origine, "
                                     "Cantitate_Supl, PretUnitar_Valuta, Proc_Taxe, Proc_Comision, Proc_TVA) "
                                     "VALUES (?, ?, 'M1', 'MA', ?, ?, 'MAT', '72085120000', 'DE', ?, 33.333333, 2.7, "
                                     "0.5, 19)"),
                      {number, QDate(2024, 3, 18), line, line, 3 * line});
    }
    tx.commit();
}

// The baseline: per group the group's lock, one read of its headers and lines (with the
// validated flag), the tax rows deleted, its six tax rows written by one statement (duty,
// commission and VAT of each line, at the lines' rates, in whole lei and the kind's modes, as the
// recalculation writes them; a round not timed checks that both wrote the same rows), each line's values, article and parcel
// numbers written, the headers' rate written. The statements are prepared once and run as the
// recalculation runs its own (PreparedStatement: on SQLite through the engine's C API); a
// transaction holds 50 groups.
void sameWorkSql(const db::Database& firm, int groups)
{
    // A group is its one header here, found by its key.
    const QString ofGroup =
        QStringLiteral("Document_Numar = ? AND Document_Data = ? AND Cod_Magazie = 'M1' AND Cod_Intrare = 'MA'");
    const db::PreparedStatement read = firm.prepare(QStringLiteral(
        "SELECT a.Validat, c.Document_Numar, c.Document_Data, c.Document_Pozitia, c.Cantitate_Supl, "
        "c.PretUnitar_Valuta, c.Proc_Taxe, c.Proc_Comision, c.Proc_TVA, c.Cod_MA_PF FROM Magazie_Antet a LEFT JOIN "
        "Magazie_Continut c ON c.Document_Numar = a.Document_Numar AND c.Document_Data = a.Document_Data AND "
        "c.Cod_Magazie = a.Cod_Magazie AND c.Cod_Intrare = a.Cod_Intrare WHERE a.Document_Numar = ? AND "
        "a.Document_Data = ? AND a.Cod_Magazie = 'M1' AND a.Cod_Intrare = 'MA' ORDER BY "
        "c.Document_Numar, c.Document_Data, c.Cod_Magazie, c.Cod_Intrare, c.Document_Pozitia"));
    const db::PreparedStatement clear =
        firm.prepare(QStringLiteral("DELETE FROM Magazie_Taxare WHERE ") + ofGroup);
    const db::PreparedStatement insert = firm.prepare(
        QStringLiteral("INSERT INTO Magazie_Taxare (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, "
                       "Document_Pozitia, Cod_MA_PF, Cod_Taxa, Baza_Impozitare, Procent_Taxa, Valoare_Taxa, "
                       "Modalitate_Plata) VALUES ")
        + QStringList(6, QStringLiteral("(?, ?, 'M1', 'MA', ?, ?, ?, ?, ?, ?, ?)")).join(QStringLiteral(", ")));
    const db::PreparedStatement line = firm.prepare(QStringLiteral(
        "UPDATE Magazie_Continut SET Valoare_Valuta = ?, Valoare_Lei = ?, Art_DV = ?, Nr_LUGO = ? WHERE "
        "Document_Numar = ? AND Document_Data = ? AND Cod_Magazie = 'M1' AND Cod_Intrare = 'MA' AND "
        "Document_Pozitia = ?"));
    const db::PreparedStatement rateOf = firm.prepare(
        QStringLiteral("UPDATE Magazie_Antet SET Curs_Schimb = ? WHERE ") + ofGroup
        + QStringLiteral(" AND (Curs_Schimb IS NULL OR Curs_Schimb <> ?)"));
    const Decimal rate = *Decimal::fromString(QStringLiteral("4.9735"));
    constexpr int kGroupsPerTransaction = 50;
    for (int first = 1; first <= groups; first += kGroupsPerTransaction) {
        db::TransactionGuard tx(firm);
        for (int i = first; i < first + kGroupsPerTransaction && i <= groups; ++i) {
            const QVariantList header = {QStringLiteral("B-%1").arg(i), QDate(2024, 3, 18)};
            firm.engineDialect().lockUntilTransactionEnds(firm, 13, header.at(0).toString(), header.at(0).toString());
            const db::ResultSet lines = read.query(header);
            for (int l = 0; l < lines.rowCount(); ++l)
                if (lines.value(l, 0).toInt() != 0)
                    throw db::DbError(QStringLiteral("validated"));
            clear.exec(header);
            QVariantList taxes;
            for (int l = 0; l < lines.rowCount(); ++l) {
                const Decimal currency = (*Decimal::fromVariant(lines.value(l, 4))
                                          * *Decimal::fromVariant(lines.value(l, 5)))
                                             .round(2, Decimal::Rounding::HalfAwayFromZero);
                const Decimal lei = (currency * rate).round(2, Decimal::Rounding::HalfAwayFromZero);
                Decimal added;
                // Each line is its own article: its duty and commission in whole lei (the taxes'
                // decimals), VAT on the value plus both, in the kind's payment modes.
                for (const auto& [tax, column, mode] :
                     {std::tuple{"01", 6, "A"}, std::tuple{"09", 7, "A"}, std::tuple{"03", 8, "G"}}) {
                    const Decimal percent = *Decimal::fromVariant(lines.value(l, column));
                    const Decimal base = QLatin1String(tax) == QLatin1String("03") ? lei + added : lei;
                    const Decimal amount = (base * percent / 100).round(0, Decimal::Rounding::HalfAwayFromZero);
                    added += amount;
                    taxes << lines.value(l, 1) << lines.value(l, 2) << lines.value(l, 3) << lines.value(l, 9)
                          << QString::fromLatin1(tax) << base.toVariant() << percent.toVariant() << amount.toVariant()
                          << QString::fromLatin1(mode);
                }
                line.exec({currency.toVariant(), lei.toVariant(), l + 1, l + 1, lines.value(l, 1), lines.value(l, 2),
                           lines.value(l, 3)});
            }
            insert.exec(taxes);
            rateOf.exec(QVariantList{rate.toVariant()} + header + QVariantList{rate.toVariant()});
        }
        tx.commit();
    }
}

// Every row and column either way writes, in one order: the tax rows, the lines, the headers.
QStringList recalculatedRows(const db::Database& firm)
{
    return bench::writtenRows(
        firm, {{QStringLiteral("Magazie_Taxare"), QStringLiteral("Document_Numar, Document_Pozitia, Cod_Taxa")},
               {QStringLiteral("Magazie_Continut"), QStringLiteral("Document_Numar, Document_Pozitia")},
               {QStringLiteral("Magazie_Antet"), QStringLiteral("Document_Numar")}});
}

// The lines as made: no values, no parcel numbers (so that every run writes them), no tax rows.
void resetLines(const db::Database& firm)
{
    db::TransactionGuard tx(firm);
    firm.exec(QStringLiteral("DELETE FROM Magazie_Taxare"));
    firm.exec(QStringLiteral("UPDATE Magazie_Continut SET Valoare_Valuta = NULL, Valoare_Lei = NULL, Nr_LUGO = NULL"));
    tx.commit();
}

void measure(const BenchEngine& engine, int groups, int runs)
{
    const BenchFirm databases(engine, QStringLiteral("Taxe"));
    {
        const db::Database& common = databases.common();
        common.exec(QStringLiteral("INSERT INTO FEL_INTRARI_ANTET (COD_INTERN, DESCRIERE) VALUES ('IM4', 'Import')"));
        common.exec(QStringLiteral("INSERT INTO FEL_INTRARI_CONTINUT (COD_INTERN, Taxe_Cod, ModPlata_COD) VALUES "
                                   "('IM4', '01', 'A'), ('IM4', '09', 'A'), ('IM4', '03', 'G')"));
        const db::Database& firm = databases.firm();

        QElapsedTimer timer;
        timer.start();
        fillGroups(firm, groups);
        std::printf("%s: %d groups of 2 lines written in %lld ms (load %s)\n", qPrintable(engine.name), groups,
                    static_cast<long long>(timer.elapsed()), qPrintable(loadAverage()));

        // A round not timed shows that the baseline writes what the recalculation writes; then
        // the rounds, the two ways one after the other (which goes first alternates), the ratio
        // their paired median.
        const auto recalculate = [&] {
            entries::BatchReport result;
            const double took = millisecondsOf([&] {
                result = entries::recalculateAllGroups(firm, entries::declarationGroups(firm), {2, 2, 0});
            });
            if (result.calculated != groups || !result.failed.isEmpty())
                throw db::DbError(
                    QStringLiteral("the batch calculated %1 of %2 groups").arg(result.calculated).arg(groups));
            return took;
        };
        resetLines(firm);
        sameWorkSql(firm, groups);
        const QStringList baselineRows = recalculatedRows(firm);
        resetLines(firm);
        recalculate();
        requireSameRows(QStringLiteral("the recalculation"), baselineRows, recalculatedRows(firm));
        PairedRuns paired;
        for (int run = 0; run < runs; ++run) {
            double baseline = 0;
            double batch = 0;
            if (paired.programFirst()) {
                resetLines(firm);
                batch = recalculate();
            }
            resetLines(firm);
            baseline = millisecondsOf([&] { sameWorkSql(firm, groups); });
            if (!paired.programFirst()) {
                resetLines(firm);
                batch = recalculate();
            }
            paired.add(batch, baseline);
        }
        std::printf("  same-work SQL baseline:   %8.3f ms per group (median of %d)\n", paired.baselineMs() / groups, runs);
        std::printf("  recalculation of a group: %8.3f ms per group (median of %d)\n", paired.programMs() / groups, runs);
        std::printf("  ratio recalculation / baseline: %s\n", qPrintable(paired.summary()));
        std::printf("  tax rows written: %d   VmRSS %ld kB\n\n",
                    firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Magazie_Taxare")).toInt(), residentKb());
    }
}

} // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption groupsOption(QStringLiteral("groups"), QStringLiteral("Groups (default 10000)."),
                                          QStringLiteral("n"), QStringLiteral("10000"));
    const QCommandLineOption runsOption(QStringLiteral("runs"),
                                        QStringLiteral("Rounds of both ways, their paired median the ratio "
                                                       "(at least 3, default 5)."),
                                        QStringLiteral("n"), QStringLiteral("5"));
    entries::registerEntryProcedures(db::ProcedureRegistry::instance());
    return bench::runBench(argc, argv, "bench_dutychains", QStringLiteral("Batch recalculation of declaration groups."),
                           {groupsOption, runsOption},
                           [&](const QCommandLineParser& parser, const BenchEngine& engine) {
                               measure(engine, qMax(1, parser.value(groupsOption).toInt()),
                                       qMax(3, parser.value(runsOption).toInt()));
                           });
}
