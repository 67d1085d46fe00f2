/*
 * Sets up what is needed to build a report from its catalogue number: databases, registered
 * procedures, application state and a definition file on disk. A test constructs the fixture,
 * inserts catalogue rows with addReport and addSubreport, calls build, and then reads
 * CatalogueCalls::log() to see which parameters and databases reached the procedures. The log, the
 * procedure registry and AppState are shared by the whole process, so a new fixture overwrites the
 * state set by an earlier one and empties the log.
 */
#pragma once

// A report catalogue for tests: a firm and the common database, a definition file in the
// installation's report folder and two data procedures that record how they were called.

#include "ReportFixture.h"
#include "support/FirmDatabases.h"

#include "core/AppPaths.h"
#include "database/procedures/ProcedureRegistry.h"
#include "reports/logic/ReportCatalogue.h"
#include "reports/logic/ReportRegistration.h"
#include "reports/logic/ReportSession.h"
#include "session/AppState.h"

#include <QDir>
#include <QFile>

namespace tarvix::test {

// How the test data procedures were last called: their parameters and database.
struct CatalogueCalls {
    QVariantList headParameters;
    QString headDatabase;
    // Gains one entry per call of Test_Linii, in call order, so its size is also the number of
    // calls. The head fields keep the latest call only, with headCalls as their counter.
    QStringList lineDatabases;
    int headCalls = 0;

    // The registered procedures capture nothing and reach their record through this single static
    // object, which tests read as well.
    static CatalogueCalls& log()
    {
        static CatalogueCalls calls;
        return calls;
    }
};

// The definition file of the catalogue tests: report "Raport_Test" (the header fields the
// viewer fills, a detail row per Cod with three sub-report fields) and its sub-report "Linii".
inline QByteArray catalogueDefinitionXml()
{
    QString main = QStringLiteral("<Name>Raport_Test</Name><Sections>"
                                  "<Section><Name>Header</Name><Height>600</Height></Section>"
                                  "<Section><Name>Detail</Name><Height>300</Height></Section>"
                                  "<Section><Name>Footer</Name><Height>300</Height></Section>"
                                  "<Section><Name>Page Footer</Name><Height>300</Height></Section>"
                                  "</Sections><Fields>");
    main += fieldXml(QStringLiteral("Rep_ID"), QStringLiteral("Header"), QStringLiteral("x"), 0, 0, 1500, 250);
    main += fieldXml(QStringLiteral("USER"), QStringLiteral("Header"), QStringLiteral("x"), 1600, 0, 3000, 250);
    main += fieldXml(QStringLiteral("Antet"), QStringLiteral("Header"), QStringLiteral("antet din definitie"), 0, 300,
                     5000, 250, QStringLiteral("<CanGrow>-1</CanGrow>"));
    // The text is the name of a column in the rows of Test_Antet, and Calculated is set, unlike in
    // the header fields.
    main += fieldXml(QStringLiteral("Cod"), QStringLiteral("Detail"), QStringLiteral("Cod"), 0, 0, 1000, 250,
                     QStringLiteral("<Calculated>-1</Calculated>"));
    // Creates Sub1 to Sub3 at left 1100, 2600 and 4100. Each is 1400 wide, the width of the
    // sub-report's Linie field, which leaves a gap of 100. These names are what addSubreport
    // expects as its field.
    for (int k = 1; k <= 3; ++k)
        main += fieldXml(QStringLiteral("Sub%1").arg(k), QStringLiteral("Detail"), QString(), 1100 + 1500 * (k - 1), 0,
                         1400, 10);
    main += fieldXml(QStringLiteral("UserName"), QStringLiteral("Footer"), QStringLiteral("x"), 0, 0, 3000, 250);
    main += fieldXml(QStringLiteral("CopyRight"), QStringLiteral("Page Footer"), QStringLiteral("x"), 0, 0, 6000, 250);
    main += QStringLiteral("</Fields>");
    // The name must stay equal to the SUB_REP_NAME that addSubreport writes, just as Raport_Test
    // must match REP_NAME in addReport.
    QString sub =
        QStringLiteral("<Name>Linii</Name><Sections><Section><Name>Detail</Name><Height>250</Height></Section>"
                       "</Sections><Fields>");
    sub += fieldXml(QStringLiteral("Linie"), QStringLiteral("Detail"), QStringLiteral("Linie"), 0, 0, 1400, 250,
                    QStringLiteral("<Calculated>-1</Calculated>"));
    sub += QStringLiteral("</Fields>");
    // The two-argument arg() replaces both places in one pass, so a percent sign followed by a
    // digit inside the main report is not taken for a placeholder.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Reports>\n<Report>%1</Report>\n"
                                 "<Report>%2</Report>\n</Reports>\n")
                      .arg(main, sub);
    return xml.toUtf8();
}

struct CatalogueFixture {
    explicit CatalogueFixture(db::Engine engine) : dbs(engine)
    {
        reports::registerAllReports(db::ProcedureRegistry::instance(), reports::BuiltInReports::instance());
        registerTestProcedures(db::ProcedureRegistry::instance());
        // The log outlives each fixture, so it is cleared here; otherwise headCalls would go on
        // counting from the previous test.
        CatalogueCalls::log() = CatalogueCalls();
        AppState& state = AppState::instance();
        state.LoginUserName = QStringLiteral("ana");
        state.WorkstationName = QStringLiteral("PC1");
        state.CurrentFirmName = QStringLiteral("Firma Test SRL");
        state.CurrentFirmCountry = QStringLiteral("Romania");
        state.VendorFirmName = QStringLiteral("Furnizor");
        state.VendorPhone = QStringLiteral("0700");
        folder = AppPaths::systemPath(QStringLiteral("ReportDefinition"));
        // Opening a file for writing does not create missing folders, so the path has to exist
        // before writeFile runs.
        QDir().mkpath(folder);
        writeFile(QStringLiteral("Catalog_Test.xml"), catalogueDefinitionXml());
    }

    static void registerTestProcedures(db::ProcedureRegistry& registry)
    {
        // The main rows: Cod 1 and 2; the sub-report rows: two lines of 1, one of 2.
        registry.add(QStringLiteral("Test_Antet"), 0, [](const db::Database& db, QVariantList& params) {
            // The parameters are copied as they arrive, so the log keeps its own list after the
            // call ends.
            CatalogueCalls& log = CatalogueCalls::log();
            log.headParameters = params;
            log.headDatabase = db.databaseName();
            ++log.headCalls;
            db::ResultSet rows(QStringList{QStringLiteral("Cod")});
            rows.appendRow({1});
            rows.appendRow({2});
            return rows;
        });
        // A data procedure whose statement fails.
        registry.add(QStringLiteral("Test_Esec"), 0, [](const db::Database& db, QVariantList&) {
            // The unknown column makes the database itself reject the statement. Nothing is
            // logged, so headCalls does not count this procedure.
            return db.query(QStringLiteral("SELECT Coloana_Lipsa FROM Reports"));
        });
        // All three rows are returned on every call, whichever main row is being printed. The Cod
        // column is there for the link "Cod = Cod": value 1 matches two lines and value 2 matches
        // one.
        registry.add(QStringLiteral("Test_Linii"), 0, [](const db::Database& db, QVariantList&) {
            CatalogueCalls::log().lineDatabases << db.databaseName();
            db::ResultSet rows(QStringList{QStringLiteral("Cod"), QStringLiteral("Linie")});
            rows.appendRow({1, QStringLiteral("linia a1")});
            rows.appendRow({1, QStringLiteral("linia a2")});
            rows.appendRow({2, QStringLiteral("linia b1")});
            return rows;
        });
    }

    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile f(QDir(folder).filePath(name));
        // QVERIFY leaves by a plain return, so it needs a function that returns void. A failed
        // open is recorded as a test failure and nothing is written; a successful one empties an
        // existing file first.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // A catalogue row; `file` as XML_FILE holds it (Exista_XML 1 unless the file is empty). It
    // replaces a row of the installation's catalogue of the same number.
    void addReport(int id, const QString& file, const QString& procedure = QStringLiteral("Test_Antet"),
                   int parameterCount = 0, int connection = 0, bool hasSubreports = false,
                   const QString& caption = QStringLiteral("Raport de test")) const
    {
        dbs.common.exec(QStringLiteral("DELETE FROM Reports WHERE REP_ID = ?"), {id});
        // An empty file name stores Exista_XML 0 together with the empty XML_FILE, so the two
        // columns agree.
        dbs.common.exec(
            QStringLiteral("INSERT INTO Reports (REP_ID, REP_NAME, REP_DESC, Exista_XML, XML_FILE, SP_NAME, "
                           "SP_NrPar, Exista_SUB_Reports, Conexiune, Titlu) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?)"),
            {id, QStringLiteral("Raport_Test"), QStringLiteral("test"), file.isEmpty() ? 0 : 1, file, procedure,
             parameterCount, hasSubreports ? 1 : 0, connection, caption});
    }
    void addSubreport(int id, int order, const QString& field, int connection = 0,
                      const QString& link = QStringLiteral("Cod = Cod")) const
    {
        // Nothing is deleted first, unlike in addReport: rows already present for the same REP_ID
        // stay beside the new one. Use a different order and field, Sub1 to Sub3, for each
        // sub-report.
        dbs.common.exec(
            QStringLiteral("INSERT INTO Reports_SUB (REP_ID, SUB_ORDINE, SUB_REP_NAME, SUB_LOCATIE, "
                           "SUB_NAME, Link_TEXT, SP_NAME, SP_NrPar, Conexiune) VALUES (?, ?, ?, ?, ?, ?, ?, "
                           "?, ?)"),
            {id, order, QStringLiteral("Linii"), QStringLiteral("Detail"), field, link, QStringLiteral("Test_Linii"), 0,
             connection});
    }

    reports::BuiltReport build(int number, const QVariantList& parameters = {}) const
    {
        // The session is requested on each call and not kept in the fixture.
        return reports::buildCatalogueReport(reports::ReportRequest::catalogue(number, parameters),
                                             reports::ReportSession::current(), db::ProcedureRegistry::instance());
    }

    // Declared first, so the databases are open before the constructor's body runs and are
    // destroyed after the folder name.
    FirmDatabases dbs;
    QString folder;
};

} // namespace tarvix::test
