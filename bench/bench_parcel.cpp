// The transfer of an import declaration into the parcel (declarations::transferImportToParcel):
// one declaration of 30,000 lines, each with its duty, commission and VAT rows, read through
// IMP_Colet_Rovev and written into a fresh parcel file. Against it, as the baseline measured in
// the same run: the same header and 30,000 lines (already in memory) written by prepared inserts
// in one transaction of a fresh parcel, checked row by row and column by column to be the
// transfer's parcel. Prints both times and the ratio (the paired median of three rounds), per
// engine of the firm database (the parcel is always an SQLite file). The procedure's own time
// (reading the firm database) is printed apart.

#include "BenchSupport.h"
#include "database/EngineDialect.h"
#include "declarations/logic/ParcelFile.h"
#include "declarations/logic/ParcelProcedures.h"
#include "declarations/logic/ParcelRules.h"
#include "declarations/logic/ParcelTransfer.h"

#include <QCommandLineParser>
#include <QTemporaryDir>

using namespace tarvix;
using bench::BenchEngine;
using bench::BenchFirm;

namespace {

// Bound as the row limit when the declaration is made and printed in the report, so changing it
// here resizes the whole bench.
constexpr int kLines = 30000;
// Number, date and customs office have to equal the DV_Numar, DV_Data and Cod_Vama literals that
// makeDeclaration inserts, because both the procedure and the transfer look the declaration up by
// this key.
const db::DeclarationKey kDeclaration{QStringLiteral("DV-BENCH"), QDate(2024, 3, 7), QStringLiteral("ROBV0300")};

// Fills the firm database with set-based SQL, so the 30,000 lines never pass through the program.
// The keys are fixed literals, so it is meant to run once on each new firm database.
void makeDeclaration(const db::Database& firm)
{
    // Both variants give a relation n(i) running from 1 to the single bound limit; the marker at
    // the end of the text tells translateScript which engine it belongs to. The CAST matters:
    // SQLite sorts any integer below any text, so a limit bound as text would never end the
    // recursion.
    const QString numbers = QStringLiteral(
        "FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < CAST(? AS INTEGER)) "
        "SELECT i FROM n) AS n -- @sqlite\n"
        "FROM generate_series(1, CAST(? AS INTEGER)) AS n(i) -- @postgres\n");
    db::TransactionGuard tx(firm);
    firm.exec(QStringLiteral("INSERT INTO Cod_Magazie (Cod_Magazie, Descriere_Magazie) VALUES ('M1', 'Magazie')"));
    firm.exec(QStringLiteral("INSERT INTO Magazie_Antet (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, "
                             "Cod_Vama, Cod_Furnizor, DV_Numar, DV_Data, Fel_Op, Regim, Termen, Moneda, Curs_Schimb, "
                             "OP_SUSPENSIVA, Validat) VALUES ('E1', '2024-03-05', 'M1', 'MA', 'ROBV0300', 'F1', "
                             "'DV-BENCH', '2024-03-07', 'IM5', '5100', '2024-09-07', 'EUR', 5, 1, 0)"));
    firm.exec(firm.engineDialect().translateScript(
                  QStringLiteral("INSERT INTO Magazie_Continut (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, "
                                 "Document_Pozitia, Art_DV, Nr_LUGO, Cod_MA_PF, Denumire, Cod_Vamal, Preferinte, UM, "
                                 "Proc_Taxe, Cantitate, Cantitate_ramasa, Valoare_Lei)\n"
                                 "SELECT 'E1', '2024-03-05', 'M1', 'MA', i, i, i, 'MAT' || (i % 50), "
                                 "'Material de lucru numarul ' || i, '7208512000', '100', 'KG', 10, 20, 20, 100\n")
                  + numbers),
              {kLines});
    // The join has no condition on purpose: every line meets the three rows of t, which makes
    // 90,000 tax rows, with 10 + 1 + 19.5 = 30.5 of tax per line. It takes whatever
    // Magazie_Continut holds, so the lines must be inserted first.
    firm.exec(QStringLiteral(
        "INSERT INTO Magazie_Taxare (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia, "
        "Cod_MA_PF, Cod_Taxa, Baza_Impozitare, Procent_Taxa, Valoare_Taxa, Modalitate_Plata) "
        "SELECT c.Document_Numar, c.Document_Data, c.Cod_Magazie, c.Cod_Intrare, c.Document_Pozitia, c.Cod_MA_PF, "
        "t.Cod, 100, 10, t.Suma, 'S' FROM Magazie_Continut c, "
        "(SELECT '01' AS Cod, 10 AS Suma UNION ALL SELECT '09', 1 UNION ALL SELECT '03', 19.5) t"));
    tx.commit();
    // Runs after the commit because PostgreSQL refuses VACUUM inside a transaction block. The
    // fresh statistics let the planner see the real table sizes instead of guessing when the
    // procedure is timed.
    firm.execScript(QStringLiteral("VACUUM ANALYZE Magazie_Continut; -- @postgres\n"
                                   "VACUUM ANALYZE Magazie_Taxare; -- @postgres\n"
                                   "ANALYZE; -- @sqlite"));
}

// Gives the short text printed beside each time; a guarantee that cannot be read as a number shows
// as zero.
QString parcelSummary(const db::Database& parcel)
{
    return QStringLiteral("%1 lines, guarantee %2")
        .arg(parcel.scalar(QStringLiteral("SELECT COUNT(*) FROM \"Colet Importuri Continut\"")).toString(),
             Decimal::fromVariant(parcel.scalar(QStringLiteral("SELECT \"Total garantie\" FROM \"Colet Importuri Antet\"")))
                 .value_or(Decimal())
                 .toString(2));
}

// A parcel's rows, every column: its header and its lines.
QStringList parcelRows(const db::Database& parcel)
{
    return bench::writtenRows(parcel, {{QStringLiteral("\"Colet Importuri Antet\""), QStringLiteral("\"Nr DVI\"")},
                                       {QStringLiteral("\"Colet Importuri Continut\""), QStringLiteral("\"Pozitia\"")}});
}

// A date of the procedure's rows as the parcel keeps it.
QVariant dayOf(const QVariant& value)
{
    // A null stays null instead of going through the date conversion, so a missing date is written
    // as NULL.
    return db::DbValue::isNull(value) ? QVariant() : QVariant(db::DbValue::toDate(value));
}

// The baseline: the rows the procedure gives, written by prepared inserts with the parcel's
// rules (its widths, preferences, comment and guarantee), the header from the first row.
void writeByHand(const db::Database& parcel, const db::ResultSet& rows, const declarations::ParcelSession& session)
{
    using declarations::parcelCut;
    // One transaction covers header, lines and total. Without it SQLite would commit each of the
    // 30,000 inserts by itself, and the baseline would mostly measure commits.
    db::TransactionGuard tx(parcel);
    Decimal total;
    // Of the 19 columns the first 14 come from the procedure's row; the last five, the "Rest"
    // ones, repeat its five amounts.
    db::PreparedStatement line = parcel.prepare(QStringLiteral(
        "INSERT INTO \"Colet Importuri Continut\" (\"Nr DVI\", \"Data DVI\", \"Pozitia\", \"Denumire\", \"Cod vamal\", "
        "\"Procent taxa vam\", \"Preferinte\", \"Um\", \"rata randament\", \"Cantitate\", \"Valoare\", \"Taxa vam\", "
        "\"Comision\", \"TVA\", \"Rest cantitate\", \"Rest valoare\", \"Rest taxa vam\", \"Rest comision\", \"Rest TVA\") "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Reads row 0, so the procedure must have given at least one row.
    const auto first = [&rows](const char* field) { return rows.value(0, QString::fromLatin1(field)); };
    const QVariant number = parcelCut(first("DV_Numar"), 6);
    const QVariant date = dayOf(first("DV_Data"));
    const QVariant guarantor = first("CF_Garant");
    // The total is written as 0 for now, since it is known only after the last line. An empty
    // guarantor is replaced by the session's fiscal code.
    parcel.exec(QStringLiteral("INSERT INTO \"Colet Importuri Antet\" (\"Fel operatiune\", \"Regim\", \"Nr DVI\", "
                               "\"Data DVI\", \"Cod fiscal SG\", \"Termen limita\", \"Valuta\", \"Curs\", \"Nr Aut\", "
                               "\"Data Aut\", \"Total garantie\", \"vechi\", \"Alte comentarii\") "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
                {first("Fel_Op"), first("Regim"), number, date,
                 guarantor.toString().isEmpty() ? QVariant(session.fiscalCode) : guarantor, dayOf(first("Termen")),
                 first("Moneda"), first("Curs_Schimb"), parcelCut(first("Autorizatie_Nr"), 6, true),
                 dayOf(first("Autorizatie_Data")), declarations::parcelOldDeclaration(QVariant()) ? 1 : 0,
                 declarations::parcelComment(first("EUR1_Nr"), session.login, session.today)});
    // The order is binding: the loop below addresses these fields by index, 0 to 8 for the
    // descriptive columns and 9 to 13 for the amounts.
    const QStringList fields{QStringLiteral("DV_Numar"), QStringLiteral("DV_Data"),    QStringLiteral("Crt"),
                             QStringLiteral("Denumire"), QStringLiteral("Cod_Vamal"),  QStringLiteral("Proc_Taxe"),
                             QStringLiteral("Preferinte"), QStringLiteral("UM"),       QStringLiteral("Rata"),
                             QStringLiteral("Cantitate"), QStringLiteral("Valoare_Lei"), QStringLiteral("Taxe_LEI"),
                             QStringLiteral("Comision_LEI"), QStringLiteral("TVA_LEI")};
    // Names are resolved to column numbers once, which spares 14 lookups by name on each of 30,000
    // rows.
    QList<int> f;
    for (const QString& field : fields)
        f << rows.indexOf(field);
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QVariant q = rows.value(r, f[9]), v = rows.value(r, f[10]), t = rows.value(r, f[11]),
                       c = rows.value(r, f[12]), a = rows.value(r, f[13]);
        // The five amounts are bound twice because nothing has been used from a new parcel yet: a
        // quantity of 20 goes into both "Cantitate" and "Rest cantitate".
        line.exec({parcelCut(rows.value(r, f[0]), 6), dayOf(rows.value(r, f[1])), rows.value(r, f[2]),
                   parcelCut(rows.value(r, f[3]), 50), parcelCut(rows.value(r, f[4]), 8), rows.value(r, f[5]),
                   declarations::parcelPreference(rows.value(r, f[6])), rows.value(r, f[7]), rows.value(r, f[8]), q, v,
                   t, c, a, q, v, t, c, a});
        total += declarations::parcelGuaranteePart(t, c, a);
    }
    // Needs no WHERE, as a fresh parcel holds just the header inserted above.
    parcel.exec(QStringLiteral("UPDATE \"Colet Importuri Antet\" SET \"Total garantie\" = ?"), {total.toVariant()});
    tx.commit();
}

void measureParcel(const BenchEngine& engine)
{
    const BenchFirm databases(engine, QStringLiteral("Colet"));
    const db::Database& firm = databases.firm();
    const double setup = bench::millisecondsOf([&] { makeDeclaration(firm); });
    std::printf("%s (load %s): one declaration of %d lines, made in %.0f ms\n", qPrintable(engine.name),
                qPrintable(bench::loadAverage()), kLines, setup);
    // Read before the rounds and outside any timing, so the baseline pays for writing only, while
    // the transfer's time includes its own reading of the firm database.
    const db::ResultSet rows = declarations::importParcelRows(firm, kDeclaration, false);
    // Login and day are fixed and shared by both ways, since they enter the header's comment and a
    // difference would fail the row comparison.
    const declarations::ParcelSession session{QStringLiteral("RO100"), QStringLiteral("bench"), false,
                                              QDate(2024, 6, 15)};
    // Each round writes two fresh parcels, one each way (which goes first alternates); the
    // first round's parcels are compared row by row. The ratio is the rounds' paired median.
    bench::PairedRuns paired;
    QList<double> procedure;
    QString mine;
    QString theirs;
    for (int run = 0; run < 3; ++run) {
        // Declared before the two databases so that it is destroyed after them: the connections
        // close before the folder and its files are removed.
        QTemporaryDir folder;
        const db::Database transferred = declarations::openParcel(folder.filePath(QStringLiteral("a.sqlite")));
        const db::Database byHand = declarations::openParcel(folder.filePath(QStringLiteral("b.sqlite")));
        const auto transfer = [&] {
            return bench::millisecondsOf([&] {
                declarations::transferImportToParcel(transferred, firm, kDeclaration, true, QVariant(), session);
            });
        };
        const auto baseline = [&] { return bench::millisecondsOf([&] { writeByHand(byHand, rows, session); }); };
        // Taken once, before add records the round, so that both tests below see the same order.
        const bool programFirst = paired.programFirst();
        double program = programFirst ? transfer() : 0;
        const double base = baseline();
        if (!programFirst)
            program = transfer();
        paired.add(program, base);
        // A separate run of the procedure, outside both timings; the "of which" figure is
        // therefore the median of these runs, not a share measured inside the transfer.
        procedure << bench::millisecondsOf([&] { declarations::importParcelRows(firm, kDeclaration, false); });
        if (run == 0)
            bench::requireSameRows(QStringLiteral("transferImportToParcel"), parcelRows(byHand), parcelRows(transferred));
        mine = parcelSummary(transferred);
        theirs = parcelSummary(byHand);
    }
    std::printf("  transferImportToParcel     %9.0f ms   %s\n", paired.programMs(), qPrintable(mine));
    std::printf("  of which IMP_Colet_Rovev   %9.0f ms\n", bench::median(procedure));
    std::printf("  prepared inserts           %9.0f ms   %s   (medians)\n", paired.baselineMs(), qPrintable(theirs));
    std::printf("  ratio transfer / baseline  %s\n\n", qPrintable(paired.summary()));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runBench(argc, argv, "bench_parcel",
                           QStringLiteral("The transfer of a declaration into the parcel against prepared inserts."), {},
                           [](const QCommandLineParser&, const BenchEngine& engine) { measureParcel(engine); });
}
