// The transfer of an import declaration into the parcel (declarations::transferImportToParcel):
// one declaration of 30,000 lines, each with its duty, commission and VAT rows, read through
// IMP_Colet_Rovev and written into a fresh parcel file. Against it, as the baseline measured in
// the same run: the same header and 30,000 lines (already in memory) written by prepared inserts
// in one transaction of a fresh parcel. Prints both times, whether the parcels agree (line count
// and guarantee total), and the ratio, per engine of the firm database (the parcel is always an
// SQLite file). The procedure's own time (reading the firm database) is printed apart.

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

constexpr int kLines = 30000;
const db::DeclarationKey kDeclaration{QStringLiteral("DV-BENCH"), QDate(2024, 3, 7), QStringLiteral("ROBV0300")};

void makeDeclaration(const db::Database& firm)
{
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
    firm.exec(QStringLiteral(
        "INSERT INTO Magazie_Taxare (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia, "
        "Cod_MA_PF, Cod_Taxa, Baza_Impozitare, Procent_Taxa, Valoare_Taxa, Modalitate_Plata) "
        "SELECT c.Document_Numar, c.Document_Data, c.Cod_Magazie, c.Cod_Intrare, c.Document_Pozitia, c.Cod_MA_PF, "
        "t.Cod, 100, 10, t.Suma, 'S' FROM Magazie_Continut c, "
        "(SELECT '01' AS Cod, 10 AS Suma UNION ALL SELECT '09', 1 UNION ALL SELECT '03', 19.5) t"));
    tx.commit();
    firm.execScript(QStringLiteral("VACUUM ANALYZE Magazie_Continut; -- @postgres\n"
                                   "VACUUM ANALYZE Magazie_Taxare; -- @postgres\n"
                                   "ANALYZE; -- @sqlite"));
}

QString parcelSummary(const db::Database& parcel)
{
    return QStringLiteral("%1 lines, guarantee %2")
        .arg(parcel.scalar(QStringLiteral("SELECT COUNT(*) FROM \"Colet Importuri Continut\"")).toString(),
             Decimal::fromVariant(parcel.scalar(QStringLiteral("SELECT \"Total garantie\" FROM \"Colet Importuri Antet\"")))
                 .value_or(Decimal())
                 .toString(2));
}

// The baseline: the rows the procedure gives, written as they stand by prepared inserts.
void writeByHand(const db::Database& parcel, const db::ResultSet& rows)
{
    db::TransactionGuard tx(parcel);
    Decimal total;
    db::PreparedStatement line = parcel.prepare(QStringLiteral(
        "INSERT INTO \"Colet Importuri Continut\" (\"Nr DVI\", \"Data DVI\", \"Pozitia\", \"Denumire\", \"Cod vamal\", "
        "\"Procent taxa vam\", \"Preferinte\", \"Um\", \"rata randament\", \"Cantitate\", \"Valoare\", \"Taxa vam\", "
        "\"Comision\", \"TVA\", \"Rest cantitate\", \"Rest valoare\", \"Rest taxa vam\", \"Rest comision\", \"Rest TVA\") "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    parcel.exec(QStringLiteral("INSERT INTO \"Colet Importuri Antet\" (\"Nr DVI\", \"Data DVI\", \"Total garantie\") "
                               "VALUES (?, ?, 0)"),
                {QStringLiteral("DV-BEN"), kDeclaration.DV_Data});
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QVariant q = rows.value(r, 18), v = rows.value(r, 19), t = rows.value(r, 20), c = rows.value(r, 21),
                       a = rows.value(r, 22);
        line.exec({QStringLiteral("DV-BEN"), kDeclaration.DV_Data, rows.value(r, 11), rows.value(r, 12),
                   rows.value(r, 13), rows.value(r, 14), rows.value(r, 15), rows.value(r, 16), rows.value(r, 17), q, v,
                   t, c, a, q, v, t, c, a});
        total += declarations::parcelGuaranteePart(t, c, a);
    }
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
    const db::ResultSet rows = declarations::importParcelRows(firm, kDeclaration, false);
    const declarations::ParcelSession session{QStringLiteral("RO100"), QStringLiteral("bench"), false,
                                              QDate(2024, 6, 15)};
    double transferTime = 1e300;
    double baselineTime = 1e300;
    double procedureTime = 1e300;
    QString mine;
    QString theirs;
    for (int run = 0; run < 3; ++run) {
        QTemporaryDir folder;
        {
            const db::Database parcel = declarations::openParcel(folder.filePath(QStringLiteral("a.sqlite")));
            transferTime = std::min(transferTime, bench::millisecondsOf([&] {
                                        declarations::transferImportToParcel(parcel, firm, kDeclaration, true,
                                                                             QVariant(), session);
                                    }));
            mine = parcelSummary(parcel);
        }
        procedureTime = std::min(procedureTime, bench::millisecondsOf([&] {
                                     declarations::importParcelRows(firm, kDeclaration, false);
                                 }));
        {
            const db::Database parcel = declarations::openParcel(folder.filePath(QStringLiteral("b.sqlite")));
            baselineTime = std::min(baselineTime, bench::millisecondsOf([&] { writeByHand(parcel, rows); }));
            theirs = parcelSummary(parcel);
        }
    }
    std::printf("  transferImportToParcel     %9.0f ms   %s\n", transferTime, qPrintable(mine));
    std::printf("  of which IMP_Colet_Rovev   %9.0f ms\n", procedureTime);
    std::printf("  prepared inserts           %9.0f ms   %s\n", baselineTime, qPrintable(theirs));
    std::printf("  ratio transfer / baseline  %9.2f%s\n\n", transferTime / baselineTime,
                mine == theirs ? "" : "   (the parcels differ!)");
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runBench(argc, argv, "bench_parcel",
                           QStringLiteral("The transfer of a declaration into the parcel against prepared inserts."), {},
                           [](const QCommandLineParser&, const BenchEngine& engine) { measureParcel(engine); });
}
