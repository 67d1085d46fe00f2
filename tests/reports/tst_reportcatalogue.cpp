/*
 * Checks how a report is built from its catalogue row: the definition path, the data procedure
 * with its parameters and connection, the sub-reports, and finally the header fields, caption and
 * Excel sources. A test stores rows through CatalogueFixture, asks it to build a report number,
 * and inspects either the BuiltReport or the CatalogueError. The data procedures record their
 * calls in the shared CatalogueCalls log, which shows which database was read, with which
 * parameters, or that nothing ran at all. The last two tests work without a database, on the
 * firm's text blocks and the lookup of built-in printouts.
 */
#include "CatalogueFixture.h"

#include "reports/logic/BuiltInReports.h"
#include "session/AppState.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::reports;
using tarvix::test::CatalogueCalls;
using tarvix::test::CatalogueFixture;

namespace {

// What a catalogue row's definition path names, as XML_FILE holds it.
enum class PathForm { FileName, AppPath, AppPathSmallLetters, Outside, ParentFolder, Missing, UnclosedToken };

// Returns the text exactly as it goes into the catalogue, backslashes and token included;
// resolving it is left to the build being tested.
QString storedPath(PathForm form)
{
    switch (form) {
    case PathForm::FileName:
        return QStringLiteral("Catalog_Test.xml");
    case PathForm::AppPath:
        return QStringLiteral("$App.Path$\\System\\ReportDefinition\\Catalog_Test.xml");
    case PathForm::AppPathSmallLetters:
        return QStringLiteral("$app.path$\\System\\ReportDefinition\\Catalog_Test.xml");
    case PathForm::Outside:
        // An absolute path with an acceptable file name, so its folder is the only ground for
        // refusal. No file is created there, as the refusal has to come before any reading.
        return QDir::tempPath() + QStringLiteral("/Catalog_Test.xml");
    case PathForm::ParentFolder:
        // The report folder is System\ReportDefinition under the installation, so two steps up
        // lead to the installation's root, outside the report folder.
        return QStringLiteral("..\\..\\Catalog_Test.xml");
    case PathForm::Missing:
        return QStringLiteral("Lipsa.xml");
    case PathForm::UnclosedToken:
        return QStringLiteral("$App.Path\\Catalog_Test.xml");
    }
    // Reached only if an int that is no PathForm was cast to one, since the switch handles every
    // named value.
    return {};
}

} // namespace

// Each data row of the database tests builds its own CatalogueFixture, so the next row can add the
// same report number again.
class TestReportCatalogue : public QObject {
    Q_OBJECT

private slots:
    // The definition path: "$App.Path$" exactly so stands for the installation; anything that
    // leaves the report folder is refused before a file is read; a missing file is named.
    void definitionPath_data()
    {
        QTest::addColumn<db::Engine>("engine");
        // The form travels through the data table as an int and is cast back to PathForm in the
        // test.
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("error"); // empty: the report is built
        // Only the beginning of each message is given, as the test compares with startsWith; what
        // follows it may differ from case to case.
        const QList<std::tuple<const char*, PathForm, QString>> cases{
            {"file name", PathForm::FileName, QString()},
            {"App.Path token", PathForm::AppPath, QString()},
            {"token in small letters kept as written", PathForm::AppPathSmallLetters,
             QStringLiteral("Nu exista fisierul de definitie")},
            {"outside the report folder", PathForm::Outside,
             QStringLiteral("Fisierul de definitie nu este in folderul rapoartelor")},
            {"parent folders", PathForm::ParentFolder,
             QStringLiteral("Fisierul de definitie nu este in folderul rapoartelor")},
            {"missing file", PathForm::Missing, QStringLiteral("Nu exista fisierul de definitie")},
            {"token without its closing $", PathForm::UnclosedToken,
             QStringLiteral("Calea fisierului de definitie nu poate fi citita")},
        };
        // Seven cases on two engines make fourteen rows, with the engine's name in front so that a
        // failing row shows where it failed.
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres})
            for (const auto& [name, form, error] : cases)
                QTest::addRow("%s %s", qPrintable(test::TestServer::engineName(engine)), name)
                    << engine << int(form) << error;
    }
    void definitionPath()
    {
        TARVIX_ENGINE();
        QFETCH(int, form);
        QFETCH(QString, error);
        CatalogueFixture f(engine);
        f.addReport(99997, storedPath(PathForm(form)));
        // Both outcomes meet here: a build that succeeds fails the test if an error was expected,
        // and a refusal fails it if none was. An exception of another type is not caught and fails
        // the test as well.
        try {
            const BuiltReport built = f.build(99997);
            QVERIFY2(error.isEmpty(), "the report was built");
            // This name comes from inside the definition, so it shows that the file was really
            // loaded and not merely found.
            QCOMPARE(built.definition.name, QStringLiteral("Raport_Test"));
        } catch (const CatalogueError& e) {
            // The emptiness check is needed because every string starts with an empty one; without
            // it, a refusal in a row that should build would pass.
            QVERIFY2(!error.isEmpty() && e.message().startsWith(error), qPrintable(e.message()));
            QCOMPARE(CatalogueCalls::log().headCalls, 0); // nothing ran
        }
    }

    // The data procedure gets the first SP_NrPar parameters of the request, on the connection
    // the selector names: 0 the firm's, any other value the common database.
    void parametersAndConnection_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("connection");
        QTest::addColumn<QVariantList>("given");
        QTest::addColumn<QVariantList>("passed");
        // Values of mixed types, so the comparison shows that order and content survive the way to
        // the procedure. The empty last one is cut off by the count of 4.
        const QVariantList five{QStringLiteral("F1"), 7, QDate(2024, 3, 5), QStringLiteral("X"), QString()};
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QString e = test::TestServer::engineName(engine);
            // The stored count decides, not the length of the request: with 0, none of the five
            // values is passed on.
            QTest::addRow("%s count 0 with elements", qPrintable(e)) << engine << 0 << 0 << five << QVariantList();
            QTest::addRow("%s 5 for 4", qPrintable(e)) << engine << 4 << 0 << five << five.mid(0, 4);
            // Count 1 on selector 1 passes just "F1", and to the common database.
            QTest::addRow("%s common 1", qPrintable(e)) << engine << 1 << 1 << five << five.mid(0, 1);
            // Selector 2 leads to the common database like 1, so the selector is not a plain yes
            // or no in the stored row.
            QTest::addRow("%s common 2", qPrintable(e)) << engine << 0 << 2 << QVariantList() << QVariantList();
        }
    }
    void parametersAndConnection()
    {
        TARVIX_ENGINE();
        QFETCH(int, count);
        QFETCH(int, connection);
        QFETCH(QVariantList, given);
        QFETCH(QVariantList, passed);
        CatalogueFixture f(engine);
        // Written in small letters here and as Test_Antet in other tests, yet both reach the same
        // procedure: the lookup disregards case.
        f.addReport(10590, QStringLiteral("Catalog_Test.xml"), QStringLiteral("test_antet"), count, connection);
        const BuiltReport built = f.build(10590, given);
        const CatalogueCalls& log = CatalogueCalls::log();
        QCOMPARE(log.headCalls, 1);
        QCOMPARE(log.headParameters, passed);
        // The database name tells the connections apart, so the fixture's firm and common
        // databases must have different names.
        QCOMPARE(log.headDatabase, (connection == 0 ? f.dbs.firm : f.dbs.common).databaseName());
        QCOMPARE(built.data.main->rowCount(), 2);
    }

    // A catalogue row that cannot run is refused with a message, before any data procedure runs.
    void refusedRows_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("number");       // the number asked for; the row is 20
        QTest::addColumn<QString>("subField"); // a sub-report shown by this field of the Detail
        QTest::addColumn<QString>("error");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QString e = test::TestServer::engineName(engine);
            QTest::addRow("%s no catalogue row", qPrintable(e))
                << engine << QStringLiteral("Test_Antet") << 0 << 21 << QString() << missingReportMessage();
            // Sub1 is a field the definition does have, so the unregistered procedure is the only
            // ground for refusal, and the sub-report must not run either.
            QTest::addRow("%s procedure not registered", qPrintable(e))
                << engine << QStringLiteral("sp_Sterge_Tot") << 0 << 20 << QStringLiteral("Sub1")
                << QStringLiteral("Procedura de date sp_Sterge_Tot a raportului 20 nu este inregistrata in program.");
            QTest::addRow("%s no procedure", qPrintable(e)) << engine << QString() << 0 << 20 << QString()
                                                            << QStringLiteral("Raportul 20 nu are procedura de date.");
            // The test always passes two values, {1, 2}, so a stored count of 3 cannot be met. Too
            // many values are cut off, but too few are refused.
            QTest::addRow("%s more parameters than given", qPrintable(e))
                << engine << QStringLiteral("Test_Antet") << 3 << 20 << QString()
                << QStringLiteral("Procedura Test_Antet a raportului 20 cere 3 parametri; cererea are 2.");
            // The field is looked for before the main procedure runs, although that procedure is
            // itself valid; the call count of 0 below depends on this order.
            QTest::addRow("%s sub-report field missing", qPrintable(e))
                << engine << QStringLiteral("Test_Antet") << 0 << 20 << QStringLiteral("Sub9")
                << QStringLiteral("Raportul Raport_Test nu are campul Sub9 in sectiunea Detail.");
        }
    }
    void refusedRows()
    {
        TARVIX_ENGINE();
        QFETCH(QString, procedure);
        QFETCH(int, count);
        QFETCH(int, number);
        QFETCH(QString, subField);
        QFETCH(QString, error);
        CatalogueFixture f(engine);
        // The sub-report flag is set only for rows that name a field; without it the row added
        // next would not be read and a missing field would go unnoticed.
        f.addReport(20, QStringLiteral("Catalog_Test.xml"), procedure, count, 0, !subField.isEmpty());
        if (!subField.isEmpty())
            f.addSubreport(20, 1, subField);
        try {
            // Ends in the catch block for every row; the whole message is compared there,
            // including the report number and the counts.
            f.build(number, {1, 2});
            QFAIL("the report was built");
        } catch (const CatalogueError& e) {
            QCOMPARE(e.message(), error);
        }
        QCOMPARE(CatalogueCalls::log().headCalls, 0);
        // Sub-report procedures are logged apart from the main one, so both logs must be looked at
        // to show that nothing ran.
        QVERIFY(CatalogueCalls::log().lineDatabases.isEmpty());
    }

    // Up to three sub-reports, each on its own connection, linked to the main rows; a fourth
    // is refused; without Exista_SUB_Reports the rows are not read.
    void subreports_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<int>("subreports");
        QTest::addColumn<bool>("flagged");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QString e = test::TestServer::engineName(engine);
            QTest::addRow("%s three", qPrintable(e)) << engine << 3 << true;
            QTest::addRow("%s two", qPrintable(e)) << engine << 2 << true;
            // The two sub-report rows are stored but the flag is off, so none may be attached.
            QTest::addRow("%s flag off", qPrintable(e)) << engine << 2 << false;
            // A set flag with no rows behind it is no error: the report is built with no
            // sub-reports.
            QTest::addRow("%s flag on without rows", qPrintable(e)) << engine << 0 << true;
            QTest::addRow("%s four", qPrintable(e)) << engine << 4 << true;
        }
    }
    void subreports()
    {
        TARVIX_ENGINE();
        QFETCH(int, subreports);
        QFETCH(bool, flagged);
        CatalogueFixture f(engine);
        f.addReport(30, QStringLiteral("Catalog_Test.xml"), QStringLiteral("Test_Antet"), 0, 0, flagged);
        // Odd numbers go to the common database and even ones to the firm's, so neighbouring
        // sub-reports use different connections. The fourth takes Sub1 again, an existing field,
        // so that it is not refused for a missing one.
        for (int k = 1; k <= subreports; ++k)
            f.addSubreport(30, k, QStringLiteral("Sub%1").arg(k <= 3 ? k : 1), k % 2);
        if (subreports > 3) {
            QVERIFY_THROWS_EXCEPTION(CatalogueError, f.build(30));
            return;
        }
        const BuiltReport built = f.build(30);
        const int attached = flagged ? subreports : 0;
        QCOMPARE(built.data.subreports().size(), attached);
        QStringList databases;
        // Follows the same parity as the stored rows: three sub-reports give common, firm, common.
        // The list comparison checks the order of the calls as well.
        for (int k = 1; k <= attached; ++k)
            databases << (k % 2 == 0 ? f.dbs.firm : f.dbs.common).databaseName();
        QCOMPARE(CatalogueCalls::log().lineDatabases, databases);

        const QStringList texts = test::layoutTexts(ReportLayout(built.definition, built.data).pages());
        QStringList lines = texts.filter(QStringLiteral("linia"));
        // Lines of different sub-reports can mix on the page, so both lists are sorted and only
        // the texts and how often each appears are compared.
        lines.sort();
        QStringList expected;
        // Each sub-report has three rows, two for the first main row and one for the second. With
        // two attached, six lines are expected: a1, a2 and b1 twice each. Without the link, all
        // three rows would print under both main rows, making twelve.
        for (int k = 0; k < attached; ++k)
            expected << QStringLiteral("linia a1") << QStringLiteral("linia a2");
        for (int k = 0; k < attached; ++k)
            expected << QStringLiteral("linia b1");
        expected.sort();
        QCOMPARE(lines, expected);
    }

    // The header and footer fields: the report number (above 32767), the user, the seven-line
    // letterhead (its fourth line the country) or the firm's picture, the vendor line; the
    // caption names the window and the exports; Excel gets the report's rows (the DVOT sheets
    // also their first sub-report's).
    void headerFieldsAndSources_data() { test::addEngineRows(); }
    void headerFieldsAndSources()
    {
        TARVIX_ENGINE();
        CatalogueFixture f(engine);
        f.addReport(99998, QStringLiteral("Catalog_Test.xml"), QStringLiteral("Test_Antet"), 0, 0, true,
                    QStringLiteral("Fisa DVOT"));
        f.addSubreport(99998, 1, QStringLiteral("Sub1"));
        // Stored like 99998 but without its caption, as a counterpart for the Excel sources: that
        // report gives two, this one only its own rows.
        f.addReport(40000, QStringLiteral("Catalog_Test.xml"), QStringLiteral("Test_Antet"), 0, 0, true);
        f.addSubreport(40000, 1, QStringLiteral("Sub1"));

        const BuiltReport built = f.build(99998);
        const ReportDefinition& d = built.definition;
        QCOMPARE(d.field(QStringLiteral("Rep_ID"))->text, QStringLiteral("99998"));
        QCOMPARE(d.field(QStringLiteral("USER"))->text, QStringLiteral("ana / PC1"));
        QCOMPARE(d.field(QStringLiteral("UserName"))->text, QStringLiteral("ana"));
        QCOMPARE(d.field(QStringLiteral("CopyRight"))->text, QStringLiteral("Furnizor ,  Telefon : 0700"));
        const QStringList antet = d.field(QStringLiteral("Antet"))->text.split(QStringLiteral("\r\n"));
        // The count is checked before at() is used, since reading past the end of the list would
        // abort the run.
        QCOMPARE(antet.size(), 7);
        QCOMPARE(antet.at(0), QStringLiteral("Firma Test SRL"));
        QCOMPARE(antet.at(3), QStringLiteral("Romania"));
        QCOMPARE(antet.at(4), QStringLiteral("CIF(VAT ID): RO100"));
        QCOMPARE(built.caption, QStringLiteral("Fisa DVOT"));
        QCOMPARE(built.exportBaseName, QStringLiteral("Fisa DVOT"));
        QCOMPARE(built.excelSources.size(), 2);
        // The main rows come first and the sub-report's second; the order is that of the sources
        // in the export.
        QCOMPARE(built.excelSources.at(0)->fields(), QStringList{QStringLiteral("Cod")});
        QCOMPARE(built.excelSources.at(1)->rowCount(), 3);
        QCOMPARE(f.build(40000).excelSources.size(), 1);

        // Shared state that the build reads, so it is switched on only after the builds above,
        // which expect the text letterhead.
        AppState::instance().CurrentFirmHasLetterhead = true;
        const ReportField* picture = f.build(40000).definition.field(QStringLiteral("Antet"));
        QCOMPARE(picture->text, QStringLiteral("antet din definitie"));
        QCOMPARE(picture->picture, AppPaths::systemPath(QStringLiteral("Logo/RO100.bmp")));
    }

    // The firm blocks of the letterhead: six lines for the printouts, seven for the catalogue;
    // empty firm data leave their label standing.
    void firmBlocks()
    {
        ReportSession s;
        // The values are positional, so their order must match the struct. The second, left empty,
        // is the address, and the blocks below show where the others land.
        s.firm = FirmIdentity{QStringLiteral("Firma"),      QString(),
                              QStringLiteral("Arad"),       QStringLiteral("310000"),
                              QStringLiteral("Romania"),    QStringLiteral("RO1"),
                              QStringLiteral("J02/1/2000"), QStringLiteral("RO49 BANK"),
                              QStringLiteral("0257"),       false};
        // This form leaves out the country and the bank account and ends with the telephone.
        QCOMPARE(s.firmTextBlock(),
                 QStringLiteral("Firma\r\nAdresa: \r\nArad - 310000\r\nCUI: RO1\r\n"
                                "Nr.Reg.Com: J02/1/2000\r\nTelefon: 0257"));
        // This one has the country as its fourth line and ends with the bank account; the
        // telephone is left out, and the fiscal code has another label.
        QCOMPARE(s.catalogueFirmBlock(),
                 QStringLiteral("Firma\r\nAdresa: \r\nArad - 310000\r\nRomania\r\n"
                                "CIF(VAT ID): RO1\r\nNr.Reg.Com: J02/1/2000\r\nRO49 BANK"));
        // A fiscal code that cannot name a file gives no picture path.
        s.firm.fiscalCode = QStringLiteral("../RO1");
        // The picture is looked for as Logo/<fiscal code>.bmp, so this code would lead out of the
        // Logo folder; an empty path is given instead.
        QVERIFY(s.letterheadPicture().isEmpty());
    }

    // Built-in printouts are found by their code without regard to case.
    void builtInCodes()
    {
        // A registry of its own, so the code added here does not touch any other.
        BuiltInReports registry;
        registry.add(QStringLiteral("FISA_TEST"), [](const ReportRequest&, const ReportSession&) {
            BuiltReport b;
            b.caption = QStringLiteral("Fisa");
            return b;
        });
        QVERIFY(registry.find(QStringLiteral("fisa_test")));
        // Blanks around the code are ignored as well as case.
        QVERIFY(registry.find(QStringLiteral(" Fisa_Test ")));
        // The whole code has to match; the beginning of FISA_TEST is not enough.
        QVERIFY(!registry.find(QStringLiteral("FISA")));
        QVERIFY(!registry.find(QStringLiteral("0")));
        // find() gives something that is tested like a pointer and dereferenced to the stored
        // function; calling it shows that the right one was kept.
        QCOMPARE((*registry.find(QStringLiteral("fisa_test")))(ReportRequest(), ReportSession()).caption,
                 QStringLiteral("Fisa"));
    }
};

QTEST_MAIN(TestReportCatalogue)
#include "tst_reportcatalogue.moc"
