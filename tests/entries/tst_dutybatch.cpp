#include "support/DutyGroupFixture.h"

#include "database/DbValue.h"
#include "database/TransactionGuard.h"
#include "entries/logic/BatchRecalculation.h"
#include "entries/logic/DutyGroupRows.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::DutyGroupFixture;

namespace {

// Adds an entry of one line (MAT-1, 10 x 2 EUR at 2% duty and 19% VAT) under customs office
// `office` and the worked group's other parts, with the given term, rate and spare column.
void addBatchEntry(const Database& firm, const QString& number, const QString& office, const QVariant& term,
                   const QVariant& rate, const QVariant& transport = QStringLiteral("CMR-9"),
                   const QVariant& spare = QVariant())
{
    const DvGroupKey g = DutyGroupFixture::group();
    firm.exec(
        QStringLiteral("INSERT INTO Magazie_Antet (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, "
                       "Provenienta, Cod_Vama, Cod_Furnizor, Fel_Import, DV_Data, Moneda, Doc_Transport, Termen, "
                       "Curs_Schimb, NeFolosit_1, Validat) VALUES (?, ?, 'M1', 'MA', 'IM', ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, 0)"),
        {number, QDate(2024, 3, 18), office, g.Cod_Furnizor, g.Fel_Import, g.DV_Data, g.Moneda, transport, term, rate,
         spare});
    firm.exec(
        QStringLiteral("INSERT INTO Magazie_Continut (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, "
                       "Document_Pozitia, Cod_MA_PF, Cod_Vamal, Tara_Origine, Cantitate_Supl, PretUnitar_Valuta, "
                       "Proc_Taxe, Proc_TVA) VALUES (?, ?, 'M1', 'MA', 1, 'MAT-1', '72085120000', 'DE', 10, 2, 2, "
                       "19)"),
        {number, QDate(2024, 3, 18)});
}

// Every row of the tables the chain writes, each as its values' text, in the order of their keys.
QStringList chainRows(const Database& firm)
{
    QStringList rows;
    for (const auto& [table, order] :
         {std::pair{"Magazie_Taxare", "Document_Numar, Document_Pozitia, Cod_Taxa"},
          std::pair{"Magazie_Continut", "Document_Numar, Document_Pozitia"}, std::pair{"Magazie_Antet", "Document_Numar"}}) {
        const ResultSet read = firm.query(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(QLatin1String(table),
                                                                                             QLatin1String(order)));
        for (int r = 0; r < read.rowCount(); ++r) {
            QStringList cells{QLatin1String(table)};
            for (int c = 0; c < read.fieldCount(); ++c)
                cells << read.fieldName(c) + QLatin1Char('=') + test::shortNumber(read.value(r, c));
            rows << cells.join(QLatin1Char('|'));
        }
    }
    return rows;
}

QStringList officesOf(const QList<entries::BatchGroupOutcome>& outcomes)
{
    QStringList offices;
    for (const entries::BatchGroupOutcome& o : outcomes)
        offices << o.row.group.Cod_Vama;
    return offices;
}

} // namespace

// The recalculation of every declaration group of a firm: a group per declaration (not per rate
// or term), each in its own transaction; what fails, disagrees or is validated is reported and
// the others are calculated.
class TestDutyBatch : public QObject {
    Q_OBJECT

private slots:
    void recalculatesEveryGroup_data() { tarvix::test::addEngineRows(); }
    void recalculatesEveryGroup()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DutyGroupFixture f(engine);
            addBatchEntry(f.firm, QStringLiteral("B-1"), QStringLiteral("RO-FARA-CURS"), QDate(2024, 4, 1), QVariant());
            addBatchEntry(f.firm, QStringLiteral("B-2"), QStringLiteral("RO-TERMENE"), QDate(2024, 4, 1), 5);
            addBatchEntry(f.firm, QStringLiteral("B-3"), QStringLiteral("RO-TERMENE"), QDate(2024, 5, 1), 5);
            addBatchEntry(f.firm, QStringLiteral("B-4"), QStringLiteral("RO-VALIDAT"), QVariant(), 5);
            addBatchEntry(f.firm, QStringLiteral("B-5"), QStringLiteral("RO-FARA-TRANSPORT"), QVariant(), 5,
                          QVariant());
            addBatchEntry(f.firm, QStringLiteral("B-6"), QStringLiteral("RO-REZERVAT"), QVariant(), 5,
                          QStringLiteral("CMR-9"), QStringLiteral("x"));
            addBatchEntry(f.firm, QStringLiteral("B-7"), QStringLiteral("RO-BUN"), QVariant(), 5);
            f.firm.exec(QStringLiteral("UPDATE Magazie_Antet SET Validat = 1 WHERE Document_Numar = 'B-4'"));

            const QList<entries::DeclarationGroupRow> groups = entries::declarationGroups(f.firm);
            QStringList listed;
            for (const entries::DeclarationGroupRow& row : groups)
                listed << row.group.Cod_Vama;
            listed.sort();
            QCOMPARE(listed, QStringList({"RO-BUN", "RO-FARA-CURS", "RO-TERMENE", "RO-VALIDAT", "ROBV0300"}));

            QList<int> places;
            const entries::BatchReport report =
                entries::recalculateAllGroups(f.firm, groups, {2, 2, 0}, [&](int index, int total, const auto&) {
                    QCOMPARE(total, 5);
                    places << index;
                });
            QCOMPARE(places, QList<int>({1, 2, 3, 4, 5}));
            QCOMPARE(report.calculated, 2);
            QCOMPARE(officesOf(report.failed), QStringList{"RO-FARA-CURS"});
            QVERIFY2(report.failed.at(0).reason.contains(QStringLiteral("cursul de schimb")),
                     qPrintable(report.failed.at(0).reason));
            QCOMPARE(officesOf(report.disagreeing), QStringList{"RO-TERMENE"});
            QCOMPARE(report.disagreeing.at(0).reason, QStringLiteral("Termen"));
            QCOMPARE(officesOf(report.validated), QStringList{"RO-VALIDAT"});

            // A group without a term works to 1 January 2005; the others are left as they were.
            auto leiOf = [&](const char* number) {
                return test::shortNumber(f.firm.scalar(
                    QStringLiteral("SELECT Valoare_Lei FROM Magazie_Continut WHERE Document_Numar = ?"), {number}));
            };
            QCOMPARE(leiOf("B-7"), QStringLiteral("100"));
            for (const char* untouched : {"B-1", "B-2", "B-4", "B-5", "B-6"})
                QVERIFY2(leiOf(untouched) == QStringLiteral("-"), untouched);
            // The worked group's 17 tax rows (docs/rules.md) and B-7's.
            QCOMPARE(f.firm
                         .scalar(QStringLiteral("SELECT COUNT(*) FROM Magazie_Taxare WHERE Document_Numar IN "
                                                "('IMP-1', 'IMP-2', 'B-7')"))
                         .toInt(),
                     19);
        });
    }

    // Groups worked together (a batch's chunk: locked at once, the tax rows of before deleted and
    // the new ones written for all of them by one statement) leave the rows each group leaves
    // worked alone in its own transaction: a table of groups that between them take every step,
    // on two databases made alike.
    void chunkLeavesWhatEachGroupLeaves_data() { tarvix::test::addEngineRows(); }
    void chunkLeavesWhatEachGroupLeaves()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            // The worked group (renumbered, an amount added, rounding differences, an excise, an
            // additional code), and beside it: a plain group at another rate, one with a tax row
            // of before to delete, one whose zero duty is dropped, one whose headers disagree with
            // the run's rate (written anew).
            struct Case {
                const char* number;
                const char* office;
                int rate;
                const char* duty;
                bool staleTaxRow;
            };
            const QList<Case> cases = {{"B-1", "RO-SIMPLU", 5, "2", false},
                                       {"B-2", "RO-VECHI", 5, "2", true},
                                       {"B-3", "RO-ZERO", 5, "0", false},
                                       {"B-4", "RO-CURS", 6, "3.5", false}};
            auto made = [&](DutyGroupFixture& f) {
                QList<entries::GroupDutyRun> runs = {DutyGroupFixture::workedRun()};
                for (const Case& c : cases) {
                    addBatchEntry(f.firm, QLatin1String(c.number), QLatin1String(c.office), QDate(2024, 4, 19), 5);
                    f.firm.exec(QStringLiteral("UPDATE Magazie_Continut SET Proc_Taxe = ? WHERE Document_Numar = ?"),
                                {Decimal::fromString(QString::fromLatin1(c.duty))->toVariant(), QLatin1String(c.number)});
                    if (c.staleTaxRow)
                        f.firm.exec(QStringLiteral("INSERT INTO Magazie_Taxare (Document_Numar, Document_Data, "
                                                   "Cod_Magazie, Cod_Intrare, Document_Pozitia, Cod_MA_PF, Cod_Taxa, "
                                                   "Baza_Impozitare, Valoare_Taxa) VALUES (?, ?, 'M1', 'MA', 1, "
                                                   "'MAT-1', '04', 10, 7)"),
                                    {QLatin1String(c.number), QDate(2024, 3, 18)});
                    entries::GroupDutyRun run;
                    run.group = DutyGroupFixture::group();
                    run.group.Cod_Vama = QLatin1String(c.office);
                    run.group.Doc_Transport = QStringLiteral("CMR-9");
                    run.term = QDate(2024, 4, 19);
                    run.rate = c.rate;
                    runs << run;
                }
                return runs;
            };
            DutyGroupFixture together(engine);
            const QList<entries::GroupDutyRun> runs = made(together);
            {
                entries::duty::PaymentSources payments(together.firm);
                TransactionGuard transaction(together.firm);
                entries::calculateGroupsDuties(together.firm, runs, payments);
                transaction.commit();
            }
            DutyGroupFixture alone(engine);
            for (const entries::GroupDutyRun& run : made(alone))
                entries::calculateGroupDuties(alone.firm, run);

            const QStringList rows = chainRows(alone.firm);
            QCOMPARE(chainRows(together.firm), rows);
            // What the table's groups are there to show: the worked group's 17 tax rows, the stale
            // row gone, the zero duty dropped, the rate written anew.
            auto taxesOf = [&](const char* number) {
                return together.firm
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM Magazie_Taxare WHERE Document_Numar = ?"), {number})
                    .toInt();
            };
            QCOMPARE(taxesOf("IMP-1") + taxesOf("IMP-2"), 17);
            QCOMPARE(taxesOf("B-1"), 2);
            QCOMPARE(taxesOf("B-2"), 2);
            QCOMPARE(taxesOf("B-3"), 1);
            QCOMPARE(test::shortNumber(together.firm.scalar(
                         QStringLiteral("SELECT Curs_Schimb FROM Magazie_Antet WHERE Document_Numar = 'B-4'"))),
                     QStringLiteral("6"));
        });
    }

    // The lines' four rates anew from the tariff, in one run: a line the tariff does not have
    // keeps its rates, a validated entry's lines are left as they are.
    void resetsLineTaxRates_data() { tarvix::test::addEngineRows(); }
    void resetsLineTaxRates()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DutyGroupFixture f(engine);
            addBatchEntry(f.firm, QStringLiteral("B-1"), QStringLiteral("RO-1"), QVariant(), 5);
            addBatchEntry(f.firm, QStringLiteral("B-2"), QStringLiteral("RO-2"), QVariant(), 5);
            f.firm.exec(QStringLiteral("UPDATE Magazie_Continut SET Cod_Vamal = '02011000000' "
                                       "WHERE Document_Numar IN ('B-1', 'B-2')"));
            f.firm.exec(QStringLiteral("UPDATE Magazie_Antet SET Validat = 1 WHERE Document_Numar = 'B-2'"));
            const entries::TaxRateResetReport report = entries::resetLineTaxRates(f.firm);
            QCOMPARE(report.lines, 7);
            QCOMPARE(report.updated, 1);
            QCOMPARE(report.validated, 1);
            auto ratesOf = [&](const char* number) {
                const ResultSet rows = f.firm.query(QStringLiteral("SELECT Proc_Taxe, Proc_Comision, Proc_TVA, "
                                                                   "Proc_Altele FROM Magazie_Continut WHERE "
                                                                   "Document_Numar = ?"),
                                                    {number});
                QStringList rates;
                for (int c = 0; c < 4; ++c)
                    rates << test::shortNumber(rows.value(0, c));
                return rates.join(QLatin1Char('|'));
            };
            QCOMPARE(ratesOf("B-1"), QStringLiteral("12.8|0|24|0"));
            QCOMPARE(ratesOf("B-2"), QStringLiteral("2|-|19|-"));
            QCOMPARE(f.column(QStringLiteral("Proc_Taxe")), QStringList({"2.7", "3.7", "3.3"}));
        });
    }
};

QTEST_GUILESS_MAIN(TestDutyBatch)
#include "tst_dutybatch.moc"
