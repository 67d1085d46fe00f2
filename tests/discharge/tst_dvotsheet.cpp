/*
 * Checks the DVOT consumption sheet from its smallest parts up to the printed page. The first
 * tests feed names, counts and a small template in a temporary folder to the sheet functions,
 * without a database. The later ones build a worked declaration on the engine of the current data
 * row, compare the rows, then run the whole command until its PDF can be read back as text. The
 * command's result is looked up in the shared window registry, so windows are closed after each
 * test.
 */
#include "DischargeRequestFixture.h"
#include "DischargeWindows.h"

#include "support/PdfText.h"
#include "support/RegisterFixture.h"
#include "support/ShownTexts.h"

#include "core/FileHelpers.h"
#include "discharge/DvotSheetCommand.h"
#include "discharge/logic/DvotSheet.h"
#include "reports/Frm_Report.h"
#include "reports/logic/ReportDefinition.h"
#include "reports/logic/ReportRender.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using test::DischargeRequestFixture;
using ui::WindowRegistry;

namespace {

// These lead every sheet in this order and the closings follow, so counting from zero the first
// closing is field 5. That is where Field_5 and Field_6 in the definition test come from.
const QStringList kFixedSheetColumns{"Poz", "Cod_MA_PF", "Denumire", "UM", "Cantitate"};

// The file is opened without text mode, so the template's bytes reach the disk unchanged on every
// platform.
void writeTemplate(const QString& folder, const QByteArray& text)
{
    QFile file(QDir(folder).filePath(QStringLiteral("Fisa_DVOT_Sursa.xml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A file that cannot be opened gives a marker text instead of a failure here, so the caller's
// comparison shows what went wrong. Line ends are not translated, which the checks on \r\n below
// rely on.
QString sheetText(const QString& folder)
{
    QFile file(QDir(folder).filePath(QStringLiteral("Fisa_DVOT.xml")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

} // namespace

class TestDvotSheet : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row. The registry is shared by the
    // whole program, so a report window left open would be found by the next test and would spoil
    // its isLoaded check.
    void cleanup() { test::closeDischargeWindows(); }

    // A closing column's heading: the label between the four leading characters and the
    // separator, then its date; a name of 13 characters has an empty label, a shorter one no date.
    void headings_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("heading");
        // Eighteen characters: 4 leading, 5 of label, 1 separator and 8 date digits read as day,
        // month, year. The shortest name that still has a date is therefore 4 + 1 + 8 = 13
        // characters, the next row.
        QTest::newRow("numbered DVE") << "DVE_DVE-1_06022024" << "DVE-1\r\n06.02.2024";
        QTest::newRow("13 characters") << "DVE__06022024" << "\r\n06.02.2024";
        // Too short for a date, so all that follows the fourth character is the label and no line
        // break is added.
        QTest::newRow("short") << "LIV_X" << "X";
        QTest::newRow("very short") << "LIV" << "";
    }
    void headings()
    {
        QFETCH(QString, name);
        QFETCH(QString, heading);
        QCOMPARE(discharge::sheetHeading(name), heading);
    }

    void reportNumber_data()
    {
        QTest::addColumn<int>("closings");
        QTest::addColumn<int>("number");
        QTest::newRow("none") << 0 << 99997;
        // The boundary: 13 closings still fit the first report, one more moves to the next number.
        // No closings at all also gives the first report.
        QTest::newRow("13") << 13 << 99997;
        QTest::newRow("14") << 14 << 99998;
    }
    void reportNumber()
    {
        QFETCH(int, closings);
        QFETCH(int, number);
        QCOMPARE(discharge::sheetReportNumber(closings), number);
    }

    // Both markers replaced wherever they stand, in any letter case; names escaped; each value
    // field under its heading; a new run holds only its own fields and leaves no temporary file.
    void definitionWritten()
    {
        QTemporaryDir dir;
        // The first marker stands twice and the second once, in mixed case. So a closing's label
        // must appear twice in the result and its value control once.
        writeTemplate(dir.path(), "<a><###STRING_1###></a><b><###string_2###></b><c><###String_1###></c>");
        discharge::writeSheetDefinition(dir.path(), kFixedSheetColumns + QStringList{"DVE_A&B<1>_06022024",
                                                                                     "LIV_X_10022024"});
        const QString text = sheetText(dir.path());
        QVERIFY2(!text.contains(QStringLiteral("###STRING_"), Qt::CaseInsensitive), qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("<Name>Field_5_Lbl</Name>")), 2);
        QCOMPARE(text.count(QStringLiteral("<Name>Field_6_Ctl</Name>")), 1);
        QVERIFY(text.contains(QStringLiteral("<Text>A&amp;B&lt;1&gt;\r\n06.02.2024</Text>")));
        // The heading shows only label and date, but the value control must name the whole field,
        // prefix included, to find its column. Both are escaped.
        QVERIFY(text.contains(QStringLiteral("<Text>DVE_A&amp;B&lt;1&gt;_06022024</Text>")));
        // Two labels and one control share the same left edge, hence three. The second closing
        // lies 780 further right, at 5480.
        QCOMPARE(text.count(QStringLiteral("<Left>4700</Left>")), 3);
        QCOMPARE(text.count(QStringLiteral("<Left>5480</Left>")), 3);
        QVERIFY(text.contains(QStringLiteral("    <Field>\r\n        <Name>Field_5_Lbl</Name>\r\n")));

        // With no closings both markers become empty text. Nothing of the first run remains, since
        // each run starts from the source template and replaces the earlier result.
        discharge::writeSheetDefinition(dir.path(), kFixedSheetColumns);
        QCOMPARE(sheetText(dir.path()), QStringLiteral("<a></a><b></b><c></c>"));
        // Hidden files are listed as well, so a leftover temporary file would show up whatever its
        // name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"Fisa_DVOT.xml", "Fisa_DVOT_Sursa.xml"}));

        // A folder without the source template must raise an error rather than produce an empty
        // sheet.
        QTemporaryDir empty;
        QVERIFY_THROWS_EXCEPTION(FileError, discharge::writeSheetDefinition(empty.path(), kFixedSheetColumns));
    }

    // DVOT_Fisa of the worked declaration: per line, what each closing took, net and waste.
    void sheetRowsOfTheWorkedDeclaration_data() { test::addEngineRows(); }
    void sheetRowsOfTheWorkedDeclaration()
    {
        TARVIX_ENGINE();
        DischargeRequestFixture f(engine);
        const db::ResultSet rows = discharge::dvotSheetRows(f.firm, f.dvot());
        QCOMPARE(rows.fields(), (kFixedSheetColumns + QStringList{"DVE_DVE-1_06022024", "LIV_LIV-A2_10022024"}));
        // The last two columns follow the order of the closings above. MAT-B has no quantity under
        // DVE-1, shown as a dash, yet its line keeps that column.
        QCOMPARE(test::RegisterFixture::rowTexts(rows, rows.fields()),
                 (QStringList{"1 | MAT-A | MAT-A denumire | KG | 100 | 32 | 20",
                              "2 | MAT-B | MAT-B denumire | KG | 50 | - | 5"}));
        // The same through the procedure the catalogue runs.
        const db::ProcedureResult called = db::ProcedureRegistry::instance().call(
            f.firm, QStringLiteral("DVOT_Fisa"), {f.dvot().DV_Numar, f.dvot().DV_Data, f.dvot().Cod_Vama});
        QCOMPARE(called.rows.fields(), rows.fields());
    }

    // "Fisa Arad": the definition written in the installation, catalogue report 99997 built on
    // it and rendered to a PDF that reads back with the closings' headings and quantities; a
    // declaration nothing was taken from stops with its message and writes nothing.
    void consumptionSheetPrinted_data() { test::addEngineRows(); }
    void consumptionSheetPrinted()
    {
        TARVIX_ENGINE();
        DischargeRequestFixture f(engine);
        // Needed before the command runs, since writing the definition without its template
        // throws.
        f.installSheetTemplate();
        QVERIFY(showDvotConsumptionSheet(f.dvot()));
        // The command returns only success or failure, so the report window it opened is fetched
        // from the registry.
        auto* report = qobject_cast<reports::Frm_Report*>(WindowRegistry::instance().find(QStringLiteral("Frm_Report")));
        QVERIFY(report);
        QVERIFY2(report->layout(), qPrintable(report->failureText()));
        // Two closings are within the limit of 13, so the first report number is used.
        QCOMPARE(report->request().number, 99997);
        QCOMPARE(report->layout()->problems(), QStringList());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("fisa.pdf"));
        reports::writePdf(*report->layout(), pdf);
        bool missing = false;
        const QStringList pages = test::pdfPages(pdf, &missing);
        // Only reading the PDF needs the outside tool. The layout checks and the writing of the
        // PDF have already run when the test is skipped.
        if (missing)
            QSKIP("pdftotext (poppler-utils) is not installed here; scripts/install-deps installs it");
        const QString text = pages.join(u'\n');
        // Label and date stand on separate lines of a heading, so each is looked for by itself.
        for (const char* expected : {"FISA DE CONSUM A DVOT-ULUI", "DVE-1", "06.02.2024", "LIV-A2", "10.02.2024",
                                     "MAT-A denumire", "32", "20", "MAT-B denumire", "5"})
            QVERIFY2(text.contains(QLatin1String(expected)), qPrintable(QLatin1String(expected) + u'\n' + text));
    }

    void nothingConsumed_data() { test::addEngineRows(); }
    void nothingConsumed()
    {
        TARVIX_ENGINE();
        DischargeRequestFixture f(engine, false);
        f.installSheetTemplate();
        QVERIFY(!showDvotConsumptionSheet(f.dvot()));
        // A blank number with no date counts as no declaration chosen, which has its own message,
        // different from a declaration without consumption.
        QVERIFY(!showDvotConsumptionSheet({QStringLiteral(" "), QDate(), QString()}));
        QCOMPARE(test::shownTexts(), (QStringList{"NU S-A CONSUMAT NIMIC", "Selectati un document"}));
        QVERIFY(!QFileInfo::exists(QDir(f.installation.path()).filePath(QStringLiteral("System/ReportDefinition/Fisa_DVOT.xml"))));
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Report")));
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
QTEST_MAIN(TestDvotSheet)
#include "tst_dvotsheet.moc"
