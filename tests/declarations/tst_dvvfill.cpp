/*
 * Tests the fill of the value declaration work file end to end: a firm with worked import groups
 * is set up on a database engine, a fresh SQLite work file is opened in a temporary directory, the
 * fill runs, and the file is read back as text rows joined by "|". The expected values are those
 * rows, so the order of columns in each SELECT is part of the expectation. Two further cases call
 * the registered procedures directly and check that a fill which finds nothing or fails leaves the
 * earlier content in place. The procedures must be registered before the test functions run.
 */
#include "DvvFirm.h"

#include "core/DisplayFormat.h"
#include "database/procedures/ProcedureRegistry.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::test;
using namespace tarvix::test::dvv;

namespace {

// Crossed with the cases of sheets_data and leiValues_data, so an engine added here adds a full
// set of rows to both. The other tests take their engines from addEngineRows instead.
const db::Engine kEngines[] = {db::Engine::Sqlite, db::Engine::Postgres};

// The sheets' article numbers: "Ordonare|Articol_1|Articol_2|Articol_3".
const QString kSheetNumbers = QStringLiteral("SELECT Ordonare, Articol_1, Articol_2, Articol_3 FROM Articole_3 ORDER BY Id");

// The date goes through DisplayFormat::shortDate instead of being typed out, so the expected name
// follows that function's format.
QString fileName()
{
    // The worked group has no declaration number yet.
    return QStringLiteral("XXX-") + DisplayFormat::shortDate(QDate(2024, 3, 20)) + QStringLiteral("-ROBV0300");
}

} // namespace

// The fill of the value declaration work file from the firm's worked groups, both engines (the
// work file is SQLite): sheets, counts, the short last sheet, the first page's texts, the lei
// values of the procedure, and the file left whole when a fill cannot run.
class TestDvvFill : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the first test function. procedureContracts looks its
    // procedures up by name in this same registry instance.
    void initTestCase() { declarations::registerValueDeclarationProcedures(db::ProcedureRegistry::instance()); }

    void sheets_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<int>("articles");
        QTest::addColumn<QStringList>("sheets");
        // "Ordonare" is expected to repeat the first article number of its sheet, so seven
        // articles give 1, 4 and 7. The counts sit on both sides of a full sheet: 3 and 6 fill the
        // last one, while 1, 4 and 7 leave two places empty.
        for (db::Engine engine : kEngines) {
            const QString name = TestServer::engineName(engine);
            QTest::newRow(qPrintable(name + QStringLiteral(" 1"))) << engine << 1 << QStringList{QStringLiteral("1|1|-|-")};
            QTest::newRow(qPrintable(name + QStringLiteral(" 3"))) << engine << 3 << QStringList{QStringLiteral("1|1|2|3")};
            QTest::newRow(qPrintable(name + QStringLiteral(" 4")))
                << engine << 4 << QStringList{QStringLiteral("1|1|2|3"), QStringLiteral("4|4|-|-")};
            QTest::newRow(qPrintable(name + QStringLiteral(" 6")))
                << engine << 6 << QStringList{QStringLiteral("1|1|2|3"), QStringLiteral("4|4|5|6")};
            QTest::newRow(qPrintable(name + QStringLiteral(" 7")))
                << engine << 7
                << QStringList{QStringLiteral("1|1|2|3"), QStringLiteral("4|4|5|6"), QStringLiteral("7|7|-|-")};
        }
    }
    void sheets()
    {
        // Supplies the `engine` variable that the firm below is built with, so it has to come
        // first.
        TARVIX_ENGINE();
        QFETCH(int, articles);
        QFETCH(QStringList, sheets);
        DvvGroupFirm f(engine, articles);
        // Declared before the work file, so the file object is destroyed first and the directory
        // is removed after it.
        QTemporaryDir dir;
        const db::Database file = declarations::dvv::openWorkFile(dir.filePath(QStringLiteral("DVV_Date.sqlite")));
        declarations::FillOutcome outcome{};
        TARVIX_DB(outcome = declarations::fillValueDeclaration(f.firm, file, f.group(), fillContext(2)));
        QCOMPARE(outcome, declarations::FillOutcome::Filled);

        QCOMPARE(workRows(file, kSheetNumbers), sheets);
        // The first page carries the totals of the whole declaration: seven articles must give
        // "7|3|" followed by the file name.
        QCOMPARE(workRows(file, QStringLiteral("SELECT Nr_Articole, Numar_File, Fisier_SAD FROM Pag_1")),
                 QStringList{QStringLiteral("%1|%2|%3").arg(articles).arg(sheets.size()).arg(fileName())});
        // DISTINCT reduces the sheets to one row only if they all carry the same name, so a sheet
        // with a different or empty name would show up as a second row.
        QCOMPARE(workRows(file, QStringLiteral("SELECT DISTINCT Fisier_SAD FROM Articole_3")), QStringList{fileName()});
        // The last sheet's missing articles are empty in every column.
        const int missing = 3 * int(sheets.size()) - articles;
        // The empty places are the last ones of the sheet. With four articles on two sheets,
        // missing is 6 - 4 = 2 and the loop checks places 2 and 3; with three articles missing is
        // 0, the loop would start at 4 and nothing is checked.
        for (int place = 4 - missing; place <= 3; ++place)
            for (const QString& prefix : declarations::dvv::articlePrefixes()) {
                // Column names are the article prefix followed by the place, so each prefix gives
                // one column per article place of the sheet.
                const QString column = prefix + QString::number(place);
                QCOMPARE(workRows(file, QStringLiteral("SELECT %1 FROM Articole_3 ORDER BY Id DESC LIMIT 1").arg(column)),
                         QStringList{QStringLiteral("-")});
            }
    }

    // The first page of the worked group of four articles, and the previous declaration's
    // answers and contract gone.
    void firstPage_data() { addEngineRows(); }
    void firstPage()
    {
        TARVIX_ENGINE();
        DvvGroupFirm f(engine, 4);
        QTemporaryDir dir;
        const db::Database file = declarations::dvv::openWorkFile(dir.filePath(QStringLiteral("DVV_Date.sqlite")));
        TARVIX_DB(declarations::fillValueDeclaration(f.firm, file, f.group(), fillContext(2)));
        // Plays the part of the previous declaration's typed answers. Without this step the "-"
        // and the zeros expected below could come from a fresh file and would not prove that the
        // second fill resets them.
        file.exec(QStringLiteral("UPDATE Pag_1 SET Numar_Data_Contract = ?, Optiunea_1_DA = 1, Optiunea_7_NU = 1"),
                  {QStringLiteral("C-1 / 01.02.2024")});
        TARVIX_DB(declarations::fillValueDeclaration(f.firm, file, f.group(), fillContext(2)));
        QCOMPARE(workRows(file, QStringLiteral("SELECT Vinzator_Nume_Adresa, Cod_Fiscal, Cumparator_Nume_Adresa, "
                                               "Reprezentant_Nume_Adresa, Numar_Data_Factura, Numar_Data_Contract, "
                                               "Locul_Intocmirii, Data_Intocmirii, Semnatura FROM Pag_1")),
                 QStringList{QStringLiteral("Furnizor Test GmbH\r\nDE|RO100|"
                                            "Firma Test SRL\r\nStr. Lunga 1\r\nBrasov - 500001\r\nCUI: RO100\r\nReg: J08/1/2000|"
                                            "Firma Test SRL\r\nStr. Lunga 1\r\nBrasov - 500001\r\nCUI: RO100\r\nReg: J08/1/2000|"
                                            "IMP-1 / 15.03.2024; IMP-2 / 16.03.2024|-|Brasov|2024-03-20| ")});
        // Seven questions with a yes and a no column each make the 14 zeros expected below. The
        // column order does not matter here, because all of them must be 0.
        QStringList answers;
        for (bool yes : {true, false})
            for (int k = 1; k <= 7; ++k)
                answers << declarations::dvv::answerColumn(k, yes);
        QCOMPARE(workRows(file, QStringLiteral("SELECT %1 FROM Pag_1").arg(answers.join(u','))),
                 QStringList{QStringList(14, QStringLiteral("0")).join(u'|')});
    }

    // The lei values of the four articles: the lines' values as "Calcul taxe" stored them
    // (docs/rules.md), at the decimals of the settings; no transport.
    void leiValues_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QStringList>("values");
        for (db::Engine engine : kEngines) {
            const QString name = TestServer::engineName(engine);
            // The stored lei value has to win over amount times rate: 1000 x 4.9735 would be
            // 4973.5, yet the row expects 5218.95. With no transport, the total and the
            // statistical value equal the invoice value.
            QTest::newRow(qPrintable(name + QStringLiteral(" 2 decimals")))
                << engine << 2
                << QStringList{QStringLiteral("1000|EUR|4.9735|5218.95|0|EUR|4.9735|0|5218.95|5218.95"),
                               QStringLiteral("400|EUR|4.9735|2087.58|0|EUR|4.9735|0|2087.58|2087.58"),
                               QStringLiteral("100|EUR|4.9735|521.9|0|EUR|4.9735|0|521.9|521.9"),
                               QStringLiteral("333.33|EUR|4.9735|1739.64|0|EUR|4.9735|0|1739.64|1739.64")};
            // The same stored values rounded to whole lei: 5218.95 gives 5219, 2087.58 gives 2088,
            // 521.9 gives 522 and 1739.64 gives 1740. Amounts in currency and rates keep their
            // decimals.
            QTest::newRow(qPrintable(name + QStringLiteral(" 0 decimals")))
                << engine << 0
                << QStringList{QStringLiteral("1000|EUR|4.9735|5219|0|EUR|4.9735|0|5219|5219"),
                               QStringLiteral("400|EUR|4.9735|2088|0|EUR|4.9735|0|2088|2088"),
                               QStringLiteral("100|EUR|4.9735|522|0|EUR|4.9735|0|522|522"),
                               QStringLiteral("333.33|EUR|4.9735|1740|0|EUR|4.9735|0|1740|1740")};
        }
    }
    void leiValues()
    {
        TARVIX_ENGINE();
        QFETCH(int, decimals);
        QFETCH(QStringList, values);
        DvvGroupFirm f(engine, 4);
        QTemporaryDir dir;
        const db::Database file = declarations::dvv::openWorkFile(dir.filePath(QStringLiteral("DVV_Date.sqlite")));
        TARVIX_DB(declarations::fillValueDeclaration(f.firm, file, f.group(), fillContext(decimals)));
        QStringList articles;
        // A sheet row holds three articles side by side. One SELECT per place, joined with UNION
        // ALL, turns them into one row per article; the condition on the article number drops the
        // empty places of the last sheet.
        for (int place = 1; place <= 3; ++place)
            articles << QStringLiteral(
                            "SELECT Id, %1 AS p, Val_Fact_Suma_Valuta_%1, Val_Fact_Moneda_%1, Val_Fact_Curs_%1, "
                            "Val_Fact_Suma_Lei_%1, Incarc_Ext_Suma_Valuta_%1, Incarc_Ext_Moneda_%1, Incarc_Ext_Curs_%1, "
                            "Incarc_Ext_Suma_Lei_%1, Total_Adunat_%1, Valoare_Statistica_%1 FROM Articole_3 "
                            "WHERE Articol_%1 IS NOT NULL")
                            .arg(place);
        // UNION ALL promises no order, so the sheet's Id and the place p are selected too and
        // sorted on, which restores the article order.
        QStringList rows = workRows(file, QStringLiteral("SELECT * FROM (%1) ORDER BY Id, p")
                                              .arg(articles.join(QStringLiteral(" UNION ALL "))));
        // Id and p served only the sorting. Keeping the fields from index 2 on turns
        // "1|2|400|EUR|..." into "400|EUR|...".
        for (QString& row : rows)
            row = row.section(u'|', 2);
        QCOMPARE(rows, values);
    }

    // The procedures by name, with their positional contracts: the articles of the group with
    // the decimals in position 8; the invoice list in the output position 7.
    void procedureContracts_data() { addEngineRows(); }
    void procedureContracts()
    {
        TARVIX_ENGINE();
        DvvGroupFirm f(engine, 4);
        const db::DvGroupKey g = f.group();
        // These six values fill positions 1 to 6 of both procedures, so their order must not
        // change.
        const QVariantList group = {g.Cod_Vama, g.Cod_Furnizor, g.Fel_Import, g.DV_Data, g.Moneda, g.Doc_Transport};
        db::ProcedureResult articles;
        // The empty QVariant holds position 7, so that the 0 for the decimals lands in position 8.
        TARVIX_DB(articles = db::ProcedureRegistry::instance().call(f.firm, QStringLiteral("IMP_DVV_Sursa"),
                                                                    group + QVariantList{QVariant(), 0}));
        QCOMPARE(articles.rows.rowCount(), 4);
        // Rows count from 0, so this is the fourth article: 1739.64 at 0 decimals is 1740.
        QCOMPARE(shortNumber(articles.rows.value(3, QStringLiteral("Valoare_Lei_Total"))), QStringLiteral("1740"));
        db::ProcedureResult invoices;
        TARVIX_DB(invoices = db::ProcedureRegistry::instance().call(f.firm, QStringLiteral("IMP_Return_Lista_Facturi"),
                                                                    group + QVariantList{QString()}));
        // Index 6 is position 7, the last one passed, where an empty string went in.
        QCOMPARE(invoices.params.value(6).toString(), QStringLiteral("IMP-1 / 15.03.2024; IMP-2 / 16.03.2024"));
    }

    // A group without articles changes nothing; a group whose articles cannot be read (a line
    // typed after the numbering has no article number) fails before the file is touched, so the
    // previous declaration stays whole.
    void fileKeptWhole_data() { addEngineRows(); }
    void fileKeptWhole()
    {
        TARVIX_ENGINE();
        DvvGroupFirm f(engine, 4);
        QTemporaryDir dir;
        const db::Database file = declarations::dvv::openWorkFile(dir.filePath(QStringLiteral("DVV_Date.sqlite")));
        TARVIX_DB(declarations::fillValueDeclaration(f.firm, file, f.group(), fillContext(2)));
        const QStringList before = workRows(file, kSheetNumbers);

        // Only the transport document differs from the worked group, which is enough for the key
        // to match no articles.
        db::DvGroupKey empty = f.group();
        empty.Doc_Transport = QStringLiteral("CMR-8");
        declarations::FillOutcome outcome{};
        TARVIX_DB(outcome = declarations::fillValueDeclaration(f.firm, file, empty, fillContext(2)));
        QCOMPARE(outcome, declarations::FillOutcome::NothingToPrepare);
        QCOMPARE(workRows(file, kSheetNumbers), before);

        f.addUnnumberedLine();
        // The fill has to throw DbError itself; returning an outcome would fail the test. The
        // group is the one that filled successfully above, so the added line is the only
        // difference.
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 declarations::fillValueDeclaration(f.firm, file, f.group(), fillContext(2)));
        QCOMPARE(workRows(file, kSheetNumbers), before);
        // The first page is checked as well, since the article numbers alone would not show a
        // count changed before the failure.
        QCOMPARE(workRows(file, QStringLiteral("SELECT Nr_Articole FROM Pag_1")), QStringList{QStringLiteral("4")});
    }
};

// Runs on a QCoreApplication, so the test needs no display; a widget could not be created here.
QTEST_GUILESS_MAIN(TestDvvFill)
#include "tst_dvvfill.moc"
