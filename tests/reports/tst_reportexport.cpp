/*
 * Checks where a finished report is written on disk and what the user is told about it. Path
 * building is tested on its own through exportFilePath(); then a small layout is really exported
 * as HTML and PDF below a temporary folder, and the path exportReport() returns must equal the one
 * built. The timing lines and the question are compared as whole texts, so a changed blank,
 * separator or line break fails. The slots share no state.
 */
#include "ReportFixture.h"
#include "support/Locales.h"

#include "reports/logic/ReportExport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using namespace tarvix::reports;

class TestReportExport : public QObject {
    Q_OBJECT

private slots:
    // The file an export writes: base name made fit for a file name, the day dd.mm.yyyy.
    void fileNames_data()
    {
        // The kind travels as an int and is cast back to ExportKind in fileNames(); the column
        // names and types here must match the QFETCH lines there.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("relative");
        QTest::newRow("html") << int(ExportKind::Html) << "Stoc_Intrari" << QDate(2024, 3, 5)
                              << "System/Rapoarte/HTML/Stoc_Intrari_05.03.2024.Htm";
        QTest::newRow("pdf") << int(ExportKind::Pdf) << "SG-DVOT" << QDate(2024, 12, 31)
                             << "System/Rapoarte/PDF/SG-DVOT_31.12.2024.Pdf";
        QTest::newRow("blanks stay") << int(ExportKind::Pdf) << "Cerere admitere temporara" << QDate(2024, 1, 2)
                                     << "System/Rapoarte/PDF/Cerere admitere temporara_02.01.2024.Pdf";
        // Both kinds of slash become an underscore while the dots stay, so ..\..\Windows/x ends as
        // the single file name .._.._Windows_x in the HTML folder.
        QTest::newRow("separators") << int(ExportKind::Html) << "..\\..\\Windows/x" << QDate(2024, 1, 2)
                                    << "System/Rapoarte/HTML/.._.._Windows_x_02.01.2024.Htm";
        // Each forbidden character gives its own underscore and runs are not merged: after the a
        // come two for > and |, then a third that joins the date.
        QTest::newRow("forbidden characters") << int(ExportKind::Pdf) << "DV: 12*3?\"<a>|" << QDate(2024, 1, 2)
                                              << "System/Rapoarte/PDF/DV_ 12_3___a___02.01.2024.Pdf";
        // A base name of blanks alone counts as empty and gives way to Raport.
        QTest::newRow("empty") << int(ExportKind::Html) << "  " << QDate(2024, 1, 2)
                               << "System/Rapoarte/HTML/Raport_02.01.2024.Htm";
    }
    void fileNames()
    {
        QFETCH(int, kind);
        QFETCH(QString, base);
        QFETCH(QDate, day);
        QFETCH(QString, relative);
        QCOMPARE(exportFilePath(QStringLiteral("/inst"), ExportKind(kind), base, day),
                 QStringLiteral("/inst/") + relative);
    }

    // An export creates its folders and writes the report; the same day writes the same file.
    void writesIntoNewFolders()
    {
        QTemporaryDir dir;
        const ReportFile file =
            test::reportFile({QStringLiteral("<Name>R</Name><Fields>")
                              + test::fieldXml("T", "Detail", "textul raportului", 0, 0, 3000, 300)
                              + QStringLiteral("</Fields><Layout><DetailWhenEmpty>-1</DetailWhenEmpty>"
                                               "</Layout>")});
        // The report runs on empty data. The check on the HTML text below relies on
        // DetailWhenEmpty, set to -1 above, to print the detail although there is no row.
        const ReportLayout layout(file.report(QStringLiteral("R")), ReportData());
        for (const ExportKind kind : {ExportKind::Html, ExportKind::Pdf}) {
            const QString path = exportReport(layout, kind, dir.path(), QStringLiteral("A/B"), QDate(2024, 3, 5));
            QCOMPARE(path, exportFilePath(dir.path(), kind, QStringLiteral("A/B"), QDate(2024, 3, 5)));
            QVERIFY(QFile::exists(path));
            QCOMPARE(exportReport(layout, kind, dir.path(), QStringLiteral("A/B"), QDate(2024, 3, 5)), path);
        }
        QFile html(exportFilePath(dir.path(), ExportKind::Html, QStringLiteral("A/B"), QDate(2024, 3, 5)));
        QVERIFY(html.open(QIODevice::ReadOnly));
        QVERIFY(html.readAll().contains("textul raportului"));

        // A folder that cannot be made (a file stands in its place) fails with its name.
        QFile blocker(dir.filePath(QStringLiteral("blocat/System")));
        // QFile::open() creates no folders, so blocat has to exist before the blocker is opened.
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("blocat"))));
        // Opening for writing creates a plain file called System, the first folder an export needs
        // below its root, so System/Rapoarte/PDF cannot be made.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error,
            exportReport(layout, ExportKind::Pdf, dir.filePath("blocat"), QStringLiteral("R"), QDate(2024, 3, 5)));
    }

    // The timing line: the seconds with two decimals and the locale's separator, a number
    // however short the time.
    void timingLines_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("romanian");
        QTest::addColumn<QString>("english");
        QTest::newRow("two seconds") << qint64(2000) << "Raport generat in: 2,00 secunde"
                                     << "Raport generat in: 2.00 secunde";
        QTest::newRow("below one") << qint64(350) << "Raport generat in: 0,35 secunde"
                                   << "Raport generat in: 0.35 secunde";
        QTest::newRow("rounded") << qint64(1234) << "Raport generat in: 1,23 secunde"
                                 << "Raport generat in: 1.23 secunde";
        QTest::newRow("zero") << qint64(0) << "Raport generat in: 0,00 secunde"
                              << "Raport generat in: 0.00 secunde";
    }
    void timingLines()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, romanian);
        QFETCH(QString, english);
        QCOMPARE(timingLine(ms, test::kRomanian), romanian);
        // The locale changes the separator alone; the words stay Romanian.
        QCOMPARE(timingLine(ms, QLocale(QLocale::English, QLocale::UnitedStates)), english);
        QCOMPARE(exportTimingLine(ExportKind::Html, ms, test::kRomanian), QStringLiteral("HTML - ") + romanian);
        QCOMPARE(exportTimingLine(ExportKind::Pdf, ms, test::kRomanian), QStringLiteral("PDF - ") + romanian);
    }

    void question()
    {
        // toNativeSeparators() gives backslashes on Windows and leaves the slashes elsewhere, so
        // the expected text holds on either. The line breaks are CR LF on each platform.
        QCOMPARE(exportQuestion(QStringLiteral("/d/System/Rapoarte/PDF/R_05.03.2024.Pdf")),
                 QStringLiteral("A FOST GENERAT FISIERUL: \r\n")
                     + QDir::toNativeSeparators(QStringLiteral("/d/System/Rapoarte/PDF/R_05.03.2024.Pdf"))
                     + QStringLiteral("\r\nDESCHID FISIERUL ?"));
    }
};

QTEST_MAIN(TestReportExport)
#include "tst_reportexport.moc"
