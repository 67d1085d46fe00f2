#include "support/DutyGroupFixture.h"
#include "support/StatementOutcome.h"

#include "database/EngineDialect.h"
#include "database/DbError.h"
#include "database/TransactionGuard.h"
#include "database/procedures/ProcedureRegistry.h"
#include "entries/logic/DutyChains.h"
#include "entries/logic/DutyProcedures.h"
#include "entries/logic/EntryProcedures.h"
#include "entries/logic/EntryListCommands.h"
#include "entries/logic/SelectedEntry.h"

#include <QMap>
#include <QTest>

#include <array>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::DutyGroupFixture;
using tarvix::test::TestServer;

namespace {

// The worked declaration group of docs/rules.md after its run: the lines' lei values and
// articles, and the tax rows (line, tax, base, percentage, amount, payment mode).
const QStringList kWorkedValues = {"5218.95", "1304.73", "521.9", "782.85", "1739.64"};
const QStringList kWorkedArticles = {"1", "2", "3", "2", "4"};
const QStringList kWorkedTaxRows = {
    "IMP-1/1 01 5218.95 2.7 141 A",   "IMP-1/1 03 5372.95 19 1021 G",  "IMP-1/1 09 5218.95 0.25 13 A",
    "IMP-1/2 01 1304.73 3.7 48.03 A", "IMP-1/2 03 1355.8 19 257.15 G", "IMP-1/2 09 1304.73 0.25 3.04 A",
    "IMP-1/3 01 521.9 3.3 17 A",      "IMP-1/3 03 545.12 19 104 G",    "IMP-1/3 04 521.9 1 5.22 A",
    "IMP-1/3 09 521.9 0.25 1 A",      "IMP-2/1 01 782.85 3.7 28.97 A", "IMP-2/1 03 846.58 19 160.85 G",
    "IMP-2/1 04 782.85 - 32.8 A",     "IMP-2/1 09 782.85 0.25 1.96 A", "IMP-2/2 01 1739.64 1.35 23 E",
    "IMP-2/2 03 1766.64 19 336 G",    "IMP-2/2 09 1739.64 0.25 4 A",
};

// Per declaration article and tax kind of the group's rows: "article tax Σ bases Σ amounts", and
// whether each sum of amounts is the sum of base x percentage rounded once to whole lei.
QStringList taxTotalsByArticle(const DutyGroupFixture& f, bool* roundedOnce)
{
    const ResultSet rows = f.firm.query(QStringLiteral(
        "SELECT c.Art_DV, t.Cod_Taxa, t.Baza_Impozitare, t.Procent_Taxa, t.Valoare_Taxa FROM Magazie_Taxare t "
        "JOIN Magazie_Continut c ON c.Document_Numar = t.Document_Numar AND c.Document_Data = t.Document_Data "
        "AND c.Cod_Magazie = t.Cod_Magazie AND c.Cod_Intrare = t.Cod_Intrare "
        "AND c.Document_Pozitia = t.Document_Pozitia WHERE t.Cod_Taxa <> '04' ORDER BY c.Art_DV, t.Cod_Taxa"));
    QMap<QString, std::array<Decimal, 3>> sums; // bases, bases x percentage / 100, amounts
    for (int i = 0; i < rows.rowCount(); ++i) {
        auto number = [&](int column) { return *Decimal::fromVariant(rows.value(i, column)); };
        std::array<Decimal, 3>& sum = sums[rows.value(i, 0).toString() + u' ' + rows.value(i, 1).toString()];
        sum[0] += number(2);
        sum[1] += number(2) * number(3) / Decimal(100);
        sum[2] += number(4);
    }
    QStringList texts;
    *roundedOnce = true;
    for (auto it = sums.constBegin(); it != sums.constEnd(); ++it) {
        texts << QStringLiteral("%1 %2 %3").arg(it.key(), (*it)[0].toShortString(), (*it)[2].toShortString());
        *roundedOnce = *roundedOnce && (*it)[2] == (*it)[1].round(0, Decimal::Rounding::HalfAwayFromZero);
    }
    return texts;
}

QString chainRefusal(const std::function<void()>& run)
{
    try {
        run();
    } catch (const DbError& e) {
        return e.message();
    }
    return {};
}

// Every row of the entries' headers, lines and tax rows, each value exactly as read (a text keeps
// its case), in key order.
QStringList entryTables(const Database& firm)
{
    QStringList rows;
    for (const char* table : {"Magazie_Antet", "Magazie_Continut", "Magazie_Taxare"}) {
        const ResultSet read = firm.query(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3, 4%2")
                                              .arg(QLatin1String(table),
                                                   QLatin1String(table) == QLatin1String("Magazie_Antet")
                                                       ? QString()
                                                       : QStringLiteral(", 5")));
        for (int row = 0; row < read.rowCount(); ++row) {
            QStringList values{QLatin1String(table)};
            for (int column = 0; column < read.fieldCount(); ++column)
                values << read.value(row, column).toString();
            rows << values.join(u'|');
        }
    }
    return rows;
}

} // namespace

// The duty chains on the worked declaration group of docs/rules.md, on both engines: the figures
// are the ones computed there by hand.
class TestDutyChains : public QObject {
    Q_OBJECT

private slots:
    // Values in lei with the added transport shared over the group, taxes per line at the rate
    // times the part that applies (the kind's half commission, the additional code's half duty),
    // every row in a payment mode (other taxes the kind does not name in its duty's), the typed
    // excise instead of the excise rate, articles apart by additional code, the rounding
    // differences of each article on its first line and tax row, the bases after them and no
    // zero row. A second run writes the same.
    void workedDeclarationGroup_data() { tarvix::test::addEngineRows(); }
    void workedDeclarationGroup()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DutyGroupFixture f(engine);
            for (int run = 0; run < 2; ++run) {
                entries::calculateGroupDuties(f.firm, DutyGroupFixture::workedRun());
                QCOMPARE(f.groupColumn(QStringLiteral("Valoare_Lei")), kWorkedValues);
                QCOMPARE(f.groupColumn(QStringLiteral("Art_DV")), kWorkedArticles);
                QCOMPARE(f.taxRows(), kWorkedTaxRows);
            }
        });
    }

    // An independent recalculation: the chain's steps run one by one by their procedures' names,
    // each reading the tables and writing them back before the next, give every column of the
    // headers, lines and tax rows to the last digit as the chain working the group once in
    // memory. Also with a rate of more decimals than the headers' column keeps.
    void stepByStepGivesTheSameDigits_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("rate");
        for (const auto& [engine, name] : {std::pair{Engine::Sqlite, "sqlite"}, std::pair{Engine::Postgres, "postgres"}})
            for (const char* rate : {"4.9735", "4.97351234"})
                QTest::addRow("%s %s", name, rate) << engine << QString::fromLatin1(rate);
    }
    void stepByStepGivesTheSameDigits()
    {
        TARVIX_ENGINE();
        QFETCH(QString, rate);
        TARVIX_DB({
            DutyGroupFixture f(engine);
            entries::GroupDutyRun run = DutyGroupFixture::workedRun();
            run.rate = *Decimal::fromString(rate);
            const QVariantList key = {run.group.Cod_Vama, run.group.Cod_Furnizor, run.group.Fel_Import,
                                      run.group.DV_Data,  run.group.Moneda,       run.group.Doc_Transport};
            auto call = [&](const char* name, const QVariantList& more) {
                ProcedureRegistry::instance().call(f.firm, QString::fromLatin1(name), key + more);
            };
            {
                TransactionGuard tx(f.firm);
                call("IMP_Sterge_Taxe", {});
                call("IMP_Calculeaza_Valuta", {run.rate.toVariant(), run.addedAmount.toVariant(), run.addedCurrency,
                                               run.addedRate.toVariant(), run.leiDecimals, run.currencyDecimals});
                call("IMP_Calculeaza_Taxe", {30, run.leiDecimals});
                call("IMP_Calculeaza_Articol_Nr", {QVariant()});
                call("IMP_Calculeaza_NrLUGO", {QVariant()});
                entries::applyRoundingDifferences(f.firm, run.group, run.leiDecimals, run.taxDecimals);
                call("IMP_Calcul_Setare_Baza_Impozitare", {run.leiDecimals});
                call("IMP_Sterge_Taxe_Zero", {});
                tx.commit();
            }
            // A line's tax rows in any order: the rows sorted whole.
            QStringList stepByStep = entryTables(f.firm);
            entries::calculateGroupDuties(f.firm, run);
            QStringList once = entryTables(f.firm);
            stepByStep.sort();
            once.sort();
            QCOMPARE(once, stepByStep);
            if (rate == QLatin1String("4.9735"))
                QCOMPARE(f.taxRows(), kWorkedTaxRows);
        });
    }

    // Every header of the group ends with the run's rate, and the figures are the worked ones,
    // whether the second entry's header had another rate, none or the run's already.
    void headersTakeTheRunsRate_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QVariant>("secondRate");
        for (const auto& [engine, name] : {std::pair{Engine::Sqlite, "sqlite"}, std::pair{Engine::Postgres, "postgres"}}) {
            QTest::addRow("%s another rate", name) << engine << Decimal::fromString(u"5.1")->toVariant();
            QTest::addRow("%s no rate", name) << engine << QVariant();
            QTest::addRow("%s the run's rate", name) << engine << Decimal::fromString(u"4.9735")->toVariant();
        }
    }
    void headersTakeTheRunsRate()
    {
        TARVIX_ENGINE();
        QFETCH(QVariant, secondRate);
        TARVIX_DB({
            DutyGroupFixture f(engine);
            const db::EntryKey second = DutyGroupFixture::secondEntry();
            f.firm.exec(QStringLiteral("UPDATE Magazie_Antet SET Curs_Schimb = ? WHERE Document_Numar = ?"),
                        {secondRate, second.Document_Numar});
            entries::calculateGroupDuties(f.firm, DutyGroupFixture::workedRun());
            QCOMPARE(f.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Magazie_Antet WHERE Curs_Schimb = 4.9735"))
                         .toInt(),
                     2);
            QCOMPARE(f.groupColumn(QStringLiteral("Valoare_Lei")), kWorkedValues);
            QCOMPARE(f.taxRows(), kWorkedTaxRows);
        });
    }

    // Per article, each tax's rows add up to its bases x rate rounded once to whole lei, the VAT
    // on the bases the duty and commission adjustments leave: article 2's VAT bases are 2202.38,
    // whose 19 % is 418 (419 on the bases before the adjustments).
    void articleTotals_data() { tarvix::test::addEngineRows(); }
    void articleTotals()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DutyGroupFixture f(engine);
            entries::calculateGroupDuties(f.firm, DutyGroupFixture::workedRun());
            bool roundedOnce = false;
            QCOMPARE(taxTotalsByArticle(f, &roundedOnce),
                     QStringList({"1 01 5218.95 141", "1 03 5372.95 1021", "1 09 5218.95 13", "2 01 2087.58 77",
                                  "2 03 2202.38 418", "2 09 2087.58 5", "3 01 521.9 17", "3 03 545.12 104",
                                  "3 09 521.9 1", "4 01 1739.64 23", "4 03 1766.64 336", "4 09 1739.64 4"}));
            QVERIFY(roundedOnce);
        });
    }

    // The parcel positions for the Rovev office: every line of the group its own, by line key,
    // whatever its article; a line removed closes the gap at the next run.
    void parcelPositions_data() { tarvix::test::addEngineRows(); }
    void parcelPositions()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DutyGroupFixture f(engine);
            entries::calculateGroupDuties(f.firm, DutyGroupFixture::workedRun());
            QCOMPARE(f.groupColumn(QStringLiteral("Nr_LUGO")), QStringList({"1", "2", "3", "4", "5"}));
            f.firm.exec(QStringLiteral("DELETE FROM Magazie_Continut WHERE Document_Numar = 'IMP-1' AND "
                                       "Document_Pozitia = 2"));
            f.firm.exec(QStringLiteral("UPDATE Magazie_Continut SET Nr_LUGO = NULL WHERE Document_Numar = 'IMP-2'"));
            entries::duty::numberParcelLines(f.firm, entries::duty::groupScope(f.firm, DutyGroupFixture::group()));
            QCOMPARE(f.groupColumn(QStringLiteral("Nr_LUGO")), QStringList({"1", "2", "3", "4"}));
        });
    }

    // Articles are numbered only when asked: per declaration by customs code, origin,
    // preference, exemption and additional code, or with each document apart.
    void articleNumbering_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("renumber");
        QTest::addColumn<bool>("perDocument");
        QTest::addColumn<QStringList>("articles");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QString e = TestServer::engineName(engine);
            QTest::addRow("%s per declaration", qPrintable(e)) << engine << true << false << kWorkedArticles;
            QTest::addRow("%s per document", qPrintable(e))
                << engine << true << true << QStringList{"1", "2", "3", "4", "5"};
            QTest::addRow("%s not renumbered", qPrintable(e))
                << engine << false << true << QStringList{"1", "2", "3", "-", "-"};
        }
    }
    void articleNumbering()
    {
        TARVIX_ENGINE();
        QFETCH(bool, renumber);
        QFETCH(bool, perDocument);
        QFETCH(QStringList, articles);
        TARVIX_DB({
            DutyGroupFixture f(engine);
            entries::GroupDutyRun run = DutyGroupFixture::workedRun();
            run.renumber = renumber;
            run.perDocument = perDocument;
            entries::calculateGroupDuties(f.firm, run);
            QCOMPARE(f.groupColumn(QStringLiteral("Art_DV")), articles);
        });
    }

    // A run that fails at any step leaves the values and tax rows of the run before, and says
    // why.
    void failedRunLeavesPreviousValues_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("words");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres})
            for (const auto& [failure, words] :
                 {std::pair{"rate 0", "cursul de schimb"}, std::pair{"term too far", "Termenul"},
                  std::pair{"added cost without rate", "cursul costului suplimentar"},
                  std::pair{"one entry validated", "VALIDAT"}})
                QTest::addRow("%s %s", qPrintable(TestServer::engineName(engine)), failure)
                    << engine << QString::fromLatin1(failure) << QString::fromLatin1(words);
    }
    void failedRunLeavesPreviousValues()
    {
        TARVIX_ENGINE();
        QFETCH(QString, failure);
        QFETCH(QString, words);
        TARVIX_DB({
            DutyGroupFixture f(engine);
            entries::calculateGroupDuties(f.firm, DutyGroupFixture::workedRun());
            entries::GroupDutyRun run = DutyGroupFixture::workedRun();
            run.addedAmount = 0;
            if (failure == QLatin1String("rate 0")) {
                run.rate = 0;
            } else if (failure == QLatin1String("term too far")) {
                run.term = run.group.DV_Data.addDays(32768);
            } else if (failure == QLatin1String("added cost without rate")) {
                run.addedAmount = 5;
                run.addedRate = 0;
            } else {
                entries::validateDocument(f.firm, DutyGroupFixture::secondEntry());
            }
            const QString refusal = chainRefusal([&] { entries::calculateGroupDuties(f.firm, run); });
            QVERIFY2(refusal.contains(words), qPrintable(refusal));
            QCOMPARE(f.groupColumn(QStringLiteral("Valoare_Lei")), kWorkedValues);
            QCOMPARE(f.taxRows(), kWorkedTaxRows);
        });
    }

    // A computed value of more significant digits than SQLite keeps exactly is never refused: the
    // group's run and the document's at 633655640.597627 with 4 lei decimals give IMP-1/1 1000 EUR
    // plus its share of 100 USD added (at 4.5 over the group, at 0.15 over the document), stored
    // as each engine keeps it (docs/rules.md, "Exact
    // numbers on both servers"), and go on to the tax rows; a second run writes the same.
    void largeComputedValueIsKept_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("group");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("taxRows");
        QTest::addRow("sqlite group") << Engine::Sqlite << true << "633655640843.0822" << int(kWorkedTaxRows.size());
        QTest::addRow("postgres group") << Engine::Postgres << true << "633655640843.0821"
                                        << int(kWorkedTaxRows.size());
        QTest::addRow("sqlite document") << Engine::Sqlite << false << "633655640608.7382" << 10;
        QTest::addRow("postgres document") << Engine::Postgres << false << "633655640608.7381" << 10;
    }
    void largeComputedValueIsKept()
    {
        TARVIX_ENGINE();
        QFETCH(bool, group);
        QFETCH(QString, kept);
        QFETCH(int, taxRows);
        TARVIX_DB({
            DutyGroupFixture f(engine);
            entries::GroupDutyRun run = DutyGroupFixture::workedRun();
            run.rate = *Decimal::fromString(u"633655640.597627");
            run.leiDecimals = 4;
            entries::DocumentDutyRun document;
            document.key = DutyGroupFixture::entryKey();
            document.rate = run.rate;
            document.addedAmount = run.addedAmount;
            document.addedCurrency = run.addedCurrency;
            document.addedRate = *Decimal::fromString(u"0.15");
            document.leiDecimals = run.leiDecimals;
            for (int again = 0; again < 2; ++again) {
                if (group)
                    entries::calculateGroupDuties(f.firm, run);
                else
                    entries::calculateDocumentDuties(f.firm, document);
                QCOMPARE(f.groupColumn(QStringLiteral("Valoare_Lei")).first(), kept);
                QCOMPARE(f.taxRows().size(), taxRows);
            }
        });
    }

    // The domestic chain on one document: values at its rate, tax rows on them, no rounding
    // adjustment; the other entries of the group keep what they had.
    void documentChain_data() { tarvix::test::addEngineRows(); }
    void documentChain()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DutyGroupFixture f(engine);
            entries::DocumentDutyRun run;
            run.key = test::EntryFixture::entryKey();
            run.rate = *Decimal::fromString(u"4.9735");
            entries::calculateDocumentDuties(f.firm, run);
            QCOMPARE(f.groupColumn(QStringLiteral("Valoare_Lei")),
                     QStringList({"4973.5", "1243.38", "497.35", "-", "-"}));
            QCOMPARE(f.taxRows(),
                     QStringList({
                         "IMP-1/1 01 4973.5 2.7 134.28 A",
                         "IMP-1/1 03 5120.21 19 972.84 G",
                         "IMP-1/1 09 4973.5 0.25 12.43 A",
                         "IMP-1/2 01 1243.38 3.7 46.01 A",
                         "IMP-1/2 03 1292.5 19 245.58 G",
                         "IMP-1/2 09 1243.38 0.25 3.11 A",
                         "IMP-1/3 01 497.35 3.3 16.41 A",
                         "IMP-1/3 03 519.97 19 98.79 G",
                         "IMP-1/3 04 497.35 1 4.97 A",
                         "IMP-1/3 09 497.35 0.25 1.24 A",
                     }));
        });
    }

    // Validating the declaration group validates each of its entries, once: from then on the data
    // layer refuses every change of their headers, lines and tax rows (an integrity violation),
    // except the consumption of goods; nor can the chain run on them.
    void validationLocksTheGroup_data() { tarvix::test::addEngineRows(); }
    void validationLocksTheGroup()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DutyGroupFixture f(engine);
            entries::calculateGroupDuties(f.firm, DutyGroupFixture::workedRun());
            entries::validateGroup(f.firm, DutyGroupFixture::group());
            QCOMPARE(f.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Magazie_Antet WHERE Validat <> 0")).toInt(), 2);

            using test::IntegrityViolation;
            using test::RecordPassed;
            const QList<std::tuple<const char*, QString, int>> statements = {
                {"header", QStringLiteral("UPDATE Magazie_Antet SET Observatii = 'x' WHERE Document_Numar = 'IMP-2'"),
                 IntegrityViolation},
                {"flag cleared", QStringLiteral("UPDATE Magazie_Antet SET Validat = 0"), IntegrityViolation},
                {"entry deleted", QStringLiteral("DELETE FROM Magazie_Antet WHERE Document_Numar = 'IMP-2'"),
                 IntegrityViolation},
                {"line", QStringLiteral("UPDATE Magazie_Continut SET Denumire = 'x' WHERE Document_Pozitia = 2"),
                 IntegrityViolation},
                {"parcel position",
                 QStringLiteral("UPDATE Magazie_Continut SET Nr_LUGO = 9 WHERE Document_Pozitia = 2"),
                 IntegrityViolation},
                {"line deleted", QStringLiteral("DELETE FROM Magazie_Continut WHERE Document_Pozitia = 2"),
                 IntegrityViolation},
                {"line added",
                 QStringLiteral("INSERT INTO Magazie_Continut (Document_Numar, Document_Data, Cod_Magazie, "
                                "Cod_Intrare, Document_Pozitia) SELECT Document_Numar, Document_Data, Cod_Magazie, "
                                "Cod_Intrare, 9 FROM Magazie_Antet WHERE Document_Numar = 'IMP-2'"),
                 IntegrityViolation},
                {"payment mode", QStringLiteral("UPDATE Magazie_Taxare SET Modalitate_Plata = 'H'"),
                 IntegrityViolation},
                {"tax row deleted", QStringLiteral("DELETE FROM Magazie_Taxare"), IntegrityViolation},
                {"goods consumed",
                 QStringLiteral("UPDATE Magazie_Continut SET Cantitate_ramasa = 1 WHERE Document_Pozitia = 1"),
                 RecordPassed},
            };
            for (const auto& [what, sql, outcome] : statements)
                QVERIFY2(test::refusalOf(f.firm, sql, {}) == outcome, what);
            QCOMPARE(f.groupColumn(QStringLiteral("Valoare_Lei")), kWorkedValues);
            QCOMPARE(f.taxRows(), kWorkedTaxRows);

            const QString again = chainRefusal([&] { entries::validateGroup(f.firm, DutyGroupFixture::group()); });
            QVERIFY2(again.contains(QStringLiteral("nevalidate")), qPrintable(again));
            const QString chain =
                chainRefusal([&] { entries::calculateGroupDuties(f.firm, DutyGroupFixture::workedRun()); });
            QVERIFY2(chain.contains(QStringLiteral("VALIDAT")), qPrintable(chain));
        });
    }

    // No writer goes round a validated entry's guard: a header replaced on SQLite (whose REPLACE
    // deletes without the delete guard, taking the lines and tax rows along), a text changed only
    // in case, a remaining quantity emptied or above the line's base quantity (Cantitate; IMP-2/1's
    // is Raport x Cantitate_Supl = 6), the tables emptied by an owner's or a
    // superuser's TRUNCATE on PostgreSQL. Each is an integrity violation whose Romanian message
    // reaches the caller, and leaves every entry as it was. A remaining quantity down to 0 or up
    // to the base quantity still passes (consumption, and what a closing gives back), and so does
    // the gross mass alone, typed or emptied (it enters no value, duty or stock). A line
    // changed within its entry is asked about once, a line moved into another entry about both.
    void validatedEntryHasNoBackDoor_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("refusal"); // the words of the refusal; empty: the statement passes
        struct Case {
            const char* name;
            bool sqlite;
            bool postgres;
            const char* setup;
            const char* sql;
            const char* refusal;
        };
        const char* const kOtherHeader = "INSERT INTO Magazie_Antet (Document_Numar, Document_Data, Cod_Magazie, "
                                         "Cod_Intrare) SELECT 'IMP-3', Document_Data, Cod_Magazie, Cod_Intrare "
                                         "FROM Magazie_Antet WHERE Document_Numar = 'IMP-2'";
        // An entry not validated, IMP-3, with a line copied from IMP-2.
        const char* const kOtherLine = "INSERT INTO Magazie_Antet (Document_Numar, Document_Data, Cod_Magazie, "
                                       "Cod_Intrare) SELECT 'IMP-3', Document_Data, Cod_Magazie, Cod_Intrare "
                                       "FROM Magazie_Antet WHERE Document_Numar = 'IMP-2';\n"
                                       "INSERT INTO Magazie_Continut (Document_Numar, Document_Data, Cod_Magazie, "
                                       "Cod_Intrare, Document_Pozitia, Cod_MA_PF, UM, Cantitate, Cantitate_ramasa) "
                                       "SELECT 'IMP-3', Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia, "
                                       "Cod_MA_PF, UM, Cantitate, Cantitate_ramasa FROM Magazie_Continut "
                                       "WHERE Document_Numar = 'IMP-2' AND Document_Pozitia = 1";
        const Case cases[] = {
            {"header replaced", true, false, "",
             "INSERT OR REPLACE INTO Magazie_Antet (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare) "
             "SELECT Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare FROM Magazie_Antet "
             "WHERE Document_Numar = 'IMP-2'",
             "Documentul este VALIDAT: nu poate fi inlocuit."},
            {"header replaced by another's new key", true, false, kOtherHeader,
             "UPDATE OR REPLACE Magazie_Antet SET Document_Numar = 'IMP-2' WHERE Document_Numar = 'IMP-3'",
             "Documentul este VALIDAT: nu poate fi inlocuit."},
            {"line's name in small letters", true, true, "",
             "UPDATE Magazie_Continut SET Denumire = lower(Denumire) WHERE Document_Numar = 'IMP-1'",
             "Documentul este VALIDAT: pozitiile lui nu se pot modifica."},
            {"line's article in small letters", true, true, "",
             "UPDATE Magazie_Continut SET Cod_MA_PF = lower(Cod_MA_PF) WHERE Document_Numar = 'IMP-2'",
             "Documentul este VALIDAT: pozitiile lui nu se pot modifica."},
            {"line removed", true, true, "", "DELETE FROM Magazie_Continut WHERE Document_Numar = 'IMP-1'",
             "Documentul este VALIDAT: pozitiile lui nu se pot sterge."},
            {"line added", true, true, "",
             "INSERT INTO Magazie_Continut (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, "
             "Document_Pozitia, Cod_MA_PF, UM, Cantitate, Cantitate_ramasa) SELECT Document_Numar, Document_Data, "
             "Cod_Magazie, Cod_Intrare, 99, Cod_MA_PF, UM, Cantitate, Cantitate_ramasa FROM Magazie_Continut "
             "WHERE Document_Numar = 'IMP-2' AND Document_Pozitia = 1",
             "Documentul este VALIDAT: nu i se pot adauga pozitii."},
            {"line's entry number in small letters", true, true, "",
             "UPDATE Magazie_Continut SET Document_Numar = lower(Document_Numar) WHERE Document_Numar = 'IMP-1'",
             "Documentul este VALIDAT: pozitiile lui nu se pot modifica."},
            {"line moved into a validated entry", true, true, kOtherLine,
             "UPDATE Magazie_Continut SET Document_Numar = 'IMP-2', Document_Pozitia = 99 "
             "WHERE Document_Numar = 'IMP-3'",
             "Documentul este VALIDAT: pozitiile lui nu se pot modifica."},
            {"remaining above the quantity", true, true, "",
             "UPDATE Magazie_Continut SET Cantitate_ramasa = Cantitate + 0.000001 "
             "WHERE Document_Numar = 'IMP-1' AND Document_Pozitia = 1",
             "Documentul este VALIDAT: cantitatea ramasa a unei pozitii nu poate lipsi"},
            {"remaining above the base quantity", true, true, "",
             "UPDATE Magazie_Continut SET Cantitate_ramasa = 6.000001 "
             "WHERE Document_Numar = 'IMP-2' AND Document_Pozitia = 1",
             "Documentul este VALIDAT: cantitatea ramasa a unei pozitii nu poate lipsi"},
            {"remaining emptied", true, true, "",
             "UPDATE Magazie_Continut SET Cantitate_ramasa = NULL WHERE Document_Numar = 'IMP-1' AND Document_Pozitia = 1",
             "Documentul este VALIDAT: cantitatea ramasa a unei pozitii nu poate lipsi"},
            {"headers emptied", false, true, "", "TRUNCATE Magazie_Antet CASCADE",
             "Exista documente de intrare VALIDATE"},
            {"lines emptied", false, true, "", "TRUNCATE Magazie_Continut CASCADE",
             "Exista documente de intrare VALIDATE"},
            {"tax rows emptied", false, true, "", "TRUNCATE Magazie_Taxare", "Exista documente de intrare VALIDATE"},
            {"gross mass with the net mass", true, true, "",
             "UPDATE Magazie_Continut SET Brut = 2601.5, Net = 2501 WHERE Document_Numar = 'IMP-1' AND "
             "Document_Pozitia = 1",
             "Documentul este VALIDAT: pozitiile lui nu se pot modifica."},
            {"gross mass corrected", true, true, "",
             "UPDATE Magazie_Continut SET Brut = 2601.5 WHERE Document_Numar = 'IMP-1' AND Document_Pozitia = 1", ""},
            {"gross mass emptied", true, true, "",
             "UPDATE Magazie_Continut SET Brut = NULL WHERE Document_Numar = 'IMP-2' AND Document_Pozitia = 1", ""},
            {"remaining consumed to 0", true, true, "",
             "UPDATE Magazie_Continut SET Cantitate_ramasa = 0 WHERE Document_Numar = 'IMP-1' AND Document_Pozitia = 1",
             ""},
            {"remaining up to the base quantity", true, true, "",
             "UPDATE Magazie_Continut SET Cantitate_ramasa = 6 WHERE Document_Numar = 'IMP-2' AND Document_Pozitia = 1",
             ""},
        };
        for (const Engine engine : {Engine::Sqlite, Engine::Postgres})
            for (const Case& c : cases)
                if (engine == Engine::Sqlite ? c.sqlite : c.postgres)
                    QTest::addRow("%s %s", qPrintable(TestServer::engineName(engine)), c.name)
                        << engine << QString::fromLatin1(c.setup) << QString::fromLatin1(c.sql)
                        << QString::fromLatin1(c.refusal);
    }
    void validatedEntryHasNoBackDoor()
    {
        TARVIX_ENGINE();
        QFETCH(QString, setup);
        QFETCH(QString, sql);
        QFETCH(QString, refusal);
        TARVIX_DB({
            DutyGroupFixture f(engine);
            entries::calculateGroupDuties(f.firm, DutyGroupFixture::workedRun());
            entries::validateGroup(f.firm, DutyGroupFixture::group());
            if (!setup.isEmpty())
                f.firm.execScript(setup);
            const QStringList before = entryTables(f.firm);
            QCOMPARE(before.filter(QStringLiteral("Magazie_Taxare|")).size(), kWorkedTaxRows.size());

            QString message;
            bool integrity = false;
            try {
                f.firm.exec(sql);
            } catch (const DbError& e) {
                message = e.message();
                integrity = f.firm.engineDialect().isIntegrityViolation(e);
            }
            if (refusal.isEmpty()) {
                QVERIFY2(message.isEmpty(), qPrintable(message));
                return;
            }
            QVERIFY2(integrity && message.contains(refusal), qPrintable(message));
            QCOMPARE(entryTables(f.firm), before);
        });
    }

    // The consumed checks: an entry's and a declaration's, the latter of the declaration of that
    // customs office only (of any office without one).
    void consumedChecks_data() { tarvix::test::addEngineRows(); }
    void consumedChecks()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DutyGroupFixture f(engine);
            f.firm.exec(QStringLiteral("UPDATE Magazie_Antet SET DV_Numar = '123'"));
            const EntryKey entry = test::EntryFixture::entryKey();
            auto declarationConsumed = [&](const std::optional<QString>& office) {
                return entries::declarationGoodsConsumed(f.firm, QStringLiteral("123"), QDate(2024, 3, 20), office);
            };
            QVERIFY(!entries::entryConsumed(f.firm, entry));
            QVERIFY(!declarationConsumed(QStringLiteral("ROBV0300")));
            f.consume(1, 500);
            QVERIFY(entries::entryConsumed(f.firm, entry));
            QVERIFY(declarationConsumed(QStringLiteral("ROBV0300")));
            QVERIFY(!declarationConsumed(QStringLiteral("ROCT1900")));
            QVERIFY(declarationConsumed(std::nullopt));
        });
    }

    // The entry list's question for its selected entry passes the entry's customs office: the
    // declaration 123 of 20.03.2024 at ROBV0300, from which goods were consumed, counts; the same
    // number and date at another office do not; an entry whose declaration has no number yet asks
    // nothing.
    void selectedDeclarationConsumed_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("office");
        QTest::addColumn<bool>("consumed");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QString e = TestServer::engineName(engine);
            QTest::addRow("%s its office", qPrintable(e)) << engine << "123"
                                                          << "ROBV0300" << true;
            QTest::addRow("%s another office", qPrintable(e)) << engine << "123"
                                                              << "ROCT1900" << false;
            QTest::addRow("%s no number", qPrintable(e)) << engine << " "
                                                         << "ROBV0300" << false;
        }
    }
    void selectedDeclarationConsumed()
    {
        TARVIX_ENGINE();
        QFETCH(QString, number);
        QFETCH(QString, office);
        QFETCH(bool, consumed);
        TARVIX_DB({
            DutyGroupFixture f(engine);
            f.firm.exec(QStringLiteral("UPDATE Magazie_Antet SET DV_Numar = '123'"));
            f.consume(1, 500);
            entries::SelectedEntry entry;
            entry.key = test::EntryFixture::entryKey();
            entry.Provenienta = QStringLiteral("IM");
            entry.DV_Numar = number;
            entry.DV_Data = DutyGroupFixture::group().DV_Data;
            entry.Cod_Vama = office;
            QCOMPARE(entries::declarationConsumed(f.firm, entry), consumed);
        });
    }

    // The cumulation mode goes to every entry of the group, and only there.
    void cumulationMode_data() { tarvix::test::addEngineRows(); }
    void cumulationMode()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DutyGroupFixture f(engine);
            const QString flags = QStringLiteral("SELECT CumulPeDoc FROM Magazie_Antet ORDER BY Document_Numar");
            for (const bool choice : {true, false}) {
                entries::setGroupCumulationMode(f.firm, DutyGroupFixture::group(), choice);
                const ResultSet rows = f.firm.query(flags);
                QCOMPARE(rows.rowCount(), 2);
                for (int i = 0; i < rows.rowCount(); ++i)
                    QCOMPARE(rows.value(i, 0).toInt(), choice ? 1 : 0);
            }
            DvGroupKey other = DutyGroupFixture::group();
            other.Cod_Vama = QStringLiteral("ROCT1900");
            const QString refusal = chainRefusal([&] { entries::setGroupCumulationMode(f.firm, other, true); });
            QVERIFY2(refusal.contains(QStringLiteral("nu are intrari")), qPrintable(refusal));
        });
    }

    // The tariff's four rates of a line: duty, commission, VAT, other (as "duty|commission|VAT|other");
    // none when the code is not in force at the date.
    void tariffRates_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("preference");
        QTest::addColumn<QString>("rates");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QString e = TestServer::engineName(engine);
            QTest::addRow("%s conventional", qPrintable(e))
                << engine << "02011000000" << QDate(2006, 5, 1) << QString() << "25|0.5|19|0";
            QTest::addRow("%s preference", qPrintable(e)) << engine << "02011000000" << QDate(2006, 5, 1) << "30A"
                                                          << "15|0|19|0";
            QTest::addRow("%s later period", qPrintable(e)) << engine << "02011000000" << QDate(2012, 1, 2) << "RO"
                                                            << "12.8|0|24|0";
            QTest::addRow("%s not in force", qPrintable(e))
                << engine << "99999999999" << QDate(2012, 1, 2) << QString() << QString();
        }
    }
    void tariffRates()
    {
        TARVIX_ENGINE();
        QFETCH(QString, code);
        QFETCH(QDate, date);
        QFETCH(QString, preference);
        QFETCH(QString, rates);
        TARVIX_DB({
            DutyGroupFixture f(engine);
            const auto out = entries::tariffTaxRates(f.common, code, date, preference);
            QCOMPARE(out.has_value(), !rates.isEmpty());
            if (out)
                QCOMPARE(QStringList({out->duty.toShortString(), out->commission.toShortString(),
                                      out->vat.toShortString(), out->other.toShortString()})
                             .join(u'|'),
                         rates);
        });
    }
};

QTEST_GUILESS_MAIN(TestDutyChains)
#include "tst_dutychains.moc"
