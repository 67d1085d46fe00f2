// Recalculates the duties of every declaration group of a firm (10,000 groups of two lines by
// default) through the batch recalculation, on SQLite and on PostgreSQL, and prints the time per
// group against a baseline measured in the same run on the same rows: one transaction per group
// that writes its lines' lei values plainly. Run with --help for the options.

#include "BenchSupport.h"
#include "database/DbError.h"
#include "database/SchemaInstaller.h"
#include "database/procedures/ProcedureRegistry.h"
#include "entries/logic/BatchRecalculation.h"
#include "entries/logic/EntryProcedures.h"

#include <QCommandLineParser>
#include <QCoreApplication>

using namespace tarvix;
using namespace tarvix::bench;

namespace {

const QString kCommonName = QStringLiteral("ComunTarv");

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

// The baseline: per group one transaction that reads its lines and writes each one's lei value.
void plainWrites(const db::Database& firm, int groups)
{
    for (int i = 1; i <= groups; ++i) {
        db::TransactionGuard tx(firm);
        const QString number = QStringLiteral("B-%1").arg(i);
        const db::ResultSet lines = firm.query(
            QStringLiteral("SELECT Document_Pozitia, Valoare_Valuta FROM Magazie_Continut WHERE Document_Numar = ?"),
            {number});
        for (int l = 0; l < lines.rowCount(); ++l)
            firm.exec(QStringLiteral("UPDATE Magazie_Continut SET Valoare_Lei = ? WHERE Document_Numar = ? "
                                     "AND Document_Pozitia = ?"),
                      {i + l, number, lines.value(l, 0)});
        tx.commit();
    }
}

void measure(const BenchEngine& engine, int groups)
{
    const db::Server server(engine.location);
    const QString firmName = QStringLiteral("BenchTaxe%1").arg(QCoreApplication::applicationPid());
    for (const QString& name : {firmName, kCommonName})
        try {
            server.dropDatabase(name, engine.who);
        } catch (const std::exception&) {
        }
    server.createDatabase(kCommonName, engine.who);
    {
        const db::Database common = server.openCommon(engine.who);
        db::SchemaInstaller::upgrade(common, db::SchemaKind::Common);
        common.exec(QStringLiteral("INSERT INTO FEL_INTRARI_ANTET (COD_INTERN, DESCRIERE) VALUES ('IM4', 'Import')"));
        common.exec(QStringLiteral("INSERT INTO FEL_INTRARI_CONTINUT (COD_INTERN, Taxe_Cod, ModPlata_COD) VALUES "
                                   "('IM4', '01', 'A'), ('IM4', '09', 'A'), ('IM4', '03', 'G')"));
        server.createDatabase(firmName, engine.who);
        const db::Database firm = server.openFirm(firmName, engine.who);
        db::SchemaInstaller::upgrade(firm, db::SchemaKind::Firm);

        QElapsedTimer timer;
        timer.start();
        fillGroups(firm, groups);
        std::printf("%s: %d groups of 2 lines written in %lld ms (load %s)\n", qPrintable(engine.name), groups,
                    static_cast<long long>(timer.elapsed()), qPrintable(loadAverage()));

        const double baseline = millisecondsOf([&] { plainWrites(firm, groups); });
        entries::BatchReport result;
        const double batch = millisecondsOf([&] {
            result = entries::recalculateAllGroups(firm, entries::declarationGroups(firm), {2, 2, 0});
        });
        if (result.calculated != groups || !result.failed.isEmpty())
            throw db::DbError(
                QStringLiteral("the batch calculated %1 of %2 groups").arg(result.calculated).arg(groups));
        std::printf("  baseline, plain writes:   %8.3f ms per group\n", baseline / groups);
        std::printf("  recalculation of a group: %8.3f ms per group\n", batch / groups);
        std::printf("  ratio recalculation / baseline: %.1f\n", batch / qMax(baseline, 0.001));
        std::printf("  tax rows written: %d   VmRSS %ld kB\n\n",
                    firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Magazie_Taxare")).toInt(), residentKb());
    }
    server.dropDatabase(firmName, engine.who);
    server.dropDatabase(kCommonName, engine.who);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Batch recalculation of declaration groups."));
    parser.addHelpOption();
    const QCommandLineOption engineChoice = engineOption();
    const QCommandLineOption groupsOption(QStringLiteral("groups"), QStringLiteral("Groups (default 10000)."),
                                          QStringLiteral("n"), QStringLiteral("10000"));
    parser.addOption(engineChoice);
    parser.addOption(groupsOption);
    parser.process(app);
    entries::registerEntryProcedures(db::ProcedureRegistry::instance());
    try {
        const int groups = qMax(1, parser.value(groupsOption).toInt());
        for (const BenchEngine& engine : chooseEngines(parser.value(engineChoice)))
            measure(engine, groups);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "database error: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
