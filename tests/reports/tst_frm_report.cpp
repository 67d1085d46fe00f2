/*
 * Drives the report window from a request to its preview, printing and exports, on the database
 * engines named by the data rows. A test opens a catalogue fixture, passes a catalogue or built-in
 * request to openReport, and reaches the window's actions and widgets by object name. It then
 * compares the window's state, the message log and the files or printed pages. Built-in requests
 * go to testLetter, which initTestCase registers before the tests run and whose payload decides
 * whether it fails, what it prints and whether it offers Excel sources. Message scripts and the
 * desktop handler are set through static calls and outlive a test unless removed, so they need
 * clearing.
 */
#include "CatalogueFixture.h"

#include "support/PdfText.h"
#include "support/PrintDialogScript.h"

#include "reports/Frm_Report.h"
#include "reports/ReportWindows.h"
#include "reports/logic/ReportRender.h"
#include "widgets/DesktopService.h"
#include "widgets/MenuColours.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QTextDocumentFragment>

using namespace tarvix;
using namespace tarvix::reports;
using tarvix::test::CatalogueFixture;

namespace {

// A built-in printout of the tests: the catalogue test report with the addressee the request
// names in its header and the request's rows as its data.
BuiltReport testLetter(const ReportRequest& request, const ReportSession& session)
{
    // Lets a test make the build fail on request. The text thrown here is what failures() then
    // looks for in the window.
    if (request.payload.flag(QStringLiteral("Esueaza")))
        throw ReportDefinitionError("definitia scrisorii lipseste");
    BuiltReport built;
    built.definition = ReportFile::load(session.definitionPath(QStringLiteral("Catalog_Test.xml")))
                           .report(QStringLiteral("Raport_Test"));
    // The addressee takes the place of the header field's text, so the shown text tells which
    // request the window was built from.
    setFieldText(built.definition, QStringLiteral("Header"), QStringLiteral("Rep_ID"),
                 request.payload.text(QStringLiteral("Destinatar")));
    // Without "Linii" in the payload this is null: the report is then built without main data and
    // its Excel sources stay empty. The last part of excel() needs exactly that.
    const auto rows = request.payload.rowsNamed(QStringLiteral("Linii"));
    built.data.main = rows ? rowsOf(rows) : nullptr;
    built.caption = QStringLiteral("Scrisoare");
    built.exportBaseName = request.payload.text(QStringLiteral("Baza"));
    // The same rows are listed twice on purpose. One Excel export must then produce two workbooks,
    // which excel() counts.
    if (rows)
        built.excelSources = {rows, rows};
    return built;
}

// One column "Cod" with a row per value. The result set is moved into the shared pointer, so the
// local variable is not to be used after that.
std::shared_ptr<const db::ResultSet> codes(std::initializer_list<int> values)
{
    db::ResultSet rows(QStringList{QStringLiteral("Cod")});
    for (const int v : values)
        rows.appendRow({v});
    return ReportPayload::share(std::move(rows));
}

// Every text of the report the window shows, through its HTML export's file.
QString shownText(Frm_Report& window)
{
    // Declared before the file, and therefore destroyed after it: the file is closed by the time
    // its folder is deleted.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.htm"));
    // The window must be showing a report. After a failed build layout() is null, as failures()
    // checks, and must not be dereferenced.
    writeHtml(*window.layout(), path);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    // Reduced to plain text, so that the tests search the words of the report and not its markup.
    return QTextDocumentFragment::fromHtml(QString::fromUtf8(file.readAll())).toPlainText();
}

// Looks the action up by its object name, not by its caption. A failed check ends this helper
// before the null pointer is used, but it normally does not end the calling test, which goes on
// with the failure recorded.
void trigger(QWidget& window, const char* action)
{
    QAction* item = window.findChild<QAction*>(QLatin1String(action));
    QVERIFY2(item, action);
    item->trigger();
}

} // namespace

class TestFrmReport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Done once, before the first test. The printout's code is registered in capitals, whereas
        // opensAndRebuilds asks for it in small letters.
        registerReportWindows(ui::WindowRegistry::instance());
        BuiltInReports::instance().add(QStringLiteral("TEST_SCRISOARE"), testLetter);
    }
    // Qt Test runs this after each data row, failed ones included. The handlers installed below
    // hold a reference to a local list of their test, so they must be gone before anything else
    // could call them.
    void cleanup() { ui::DesktopService::removeHandler(); }

    // A catalogue request opens the window modal with the report, its number above 32767 and
    // the timing line; a built-in one (its code in small letters) modeless; a second request
    // while the window is open builds the new report in the same window.
    void opensAndRebuilds_data() { test::addEngineRows(); }
    void opensAndRebuilds()
    {
        // Supplies the variable engine for the current data row, which the fixture takes next.
        TARVIX_ENGINE();
        CatalogueFixture f(engine);
        // This row gives the definition with the application path token and backslashes, while the
        // other tests of this class give the bare file name. 99997 does not fit a signed 16-bit
        // number, and it must appear in full in the report.
        f.addReport(99997, QStringLiteral("$App.Path$\\System\\ReportDefinition\\Catalog_Test.xml"));
        auto* window = qobject_cast<Frm_Report*>(openReport(ReportRequest::catalogue(99997, {QStringLiteral("x")})));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Modal in the sense of blocking input to the other windows: openReport has already
        // returned, so the test can go on while the window is open.
        QCOMPARE(window->windowModality(), Qt::ApplicationModal);
        QCOMPARE(window->windowTitle(), QStringLiteral("Raport de test"));
        // Start and end are compared separately because the seconds between them vary from run to
        // run.
        QVERIFY(window->findChild<QLabel*>(QStringLiteral("StatusText"))
                    ->text()
                    .startsWith(QStringLiteral("Raport generat in: ")));
        QVERIFY(window->findChild<QLabel*>(QStringLiteral("StatusText"))->text().endsWith(QStringLiteral(" secunde")));
        auto* preview = window->findChild<QPrintPreviewWidget*>(QStringLiteral("Report"));
        QVERIFY(preview);
        QCOMPARE(preview->pageCount(), 1);
        QVERIFY(shownText(*window).contains(QStringLiteral("99997")));
        QVERIFY(ui::MessageBox::log().isEmpty());

        ReportPayload payload;
        payload.texts[QStringLiteral("Destinatar")] = QStringLiteral("Biroul Vamal Arad");
        payload.rows[QStringLiteral("Linii")] = codes({7, 8, 9});
        // A comparison of pointers: the second request has to come back in the window already
        // open, not in a new one that looks the same.
        QCOMPARE(openReport(ReportRequest::builtIn(QStringLiteral("test_scrisoare"), payload)), window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->windowModality(), Qt::NonModal);
        QCOMPARE(window->windowTitle(), QStringLiteral("Scrisoare"));
        const QString text = shownText(*window);
        QVERIFY(text.contains(QStringLiteral("Biroul Vamal Arad")));
        // Shows that the first report was replaced and that its number was not carried over into
        // the new header.
        QVERIFY(!text.contains(QStringLiteral("99997")));
        QVERIFY(text.contains(QStringLiteral("9")));
        // Counts the loaded windows of this name, so a second one left open behind the first would
        // be noticed.
        QCOMPARE(ui::WindowRegistry::instance().loadedNames().count(QStringLiteral("Frm_Report")), 1);
    }

    // The window keeps its own copy of the request: the requester's box changed or the
    // requester closed leaves the report as it was built.
    void requestIsCopied_data() { test::addEngineRows(); }
    void requestIsCopied()
    {
        TARVIX_ENGINE();
        CatalogueFixture f(engine);
        // Created on the heap because it has to be deleted in the middle of the test.
        auto* requester = new QWidget;
        auto* box = new QLineEdit(QStringLiteral("Vama Constanta"), requester);
        ReportPayload payload;
        payload.texts[QStringLiteral("Destinatar")] = box->text();
        payload.rows[QStringLiteral("Linii")] = codes({1});
        auto* window =
            qobject_cast<Frm_Report*>(openReport(ReportRequest::builtIn(QStringLiteral("TEST_SCRISOARE"), payload)));
        QVERIFY(window);
        box->setText(QStringLiteral("alt text"));
        // The text box is a child and is deleted with its window. Had the report window kept a
        // pointer to either, the checks below would read freed memory.
        delete requester;
        // The kept request and the built report are checked separately, since one could still be
        // right with the other changed.
        QCOMPARE(window->request().payload.text(QStringLiteral("Destinatar")), QStringLiteral("Vama Constanta"));
        QVERIFY(shownText(*window).contains(QStringLiteral("Vama Constanta")));
    }

    // Failures show in the window: a catalogue number without a row also in a message box
    // under "EROARE TIPARIRE"; a printout that fails only in the window; an unknown code gives
    // an empty preview and no message. Each still gets the timing line.
    void failures_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");   // in the window, empty: the preview
        QTest::addColumn<QString>("message"); // the box's title, empty: none
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QString e = test::TestServer::engineName(engine);
            QTest::addRow("%s missing catalogue row", qPrintable(e))
                << engine << QStringLiteral("0") << missingReportMessage() << QStringLiteral("EROARE TIPARIRE");
            // The trailing blank tells this row from the one above. For it alone failures() adds
            // catalogue report 12345, so the request finds its row and then fails in the data
            // procedure.
            QTest::addRow("%s failing data procedure", qPrintable(e))
                << engine << QStringLiteral("0 ") << QStringLiteral("Coloana_Lipsa") << QStringLiteral("EROARE");
            // No title is expected: this failure is told in the window and raises no message box.
            QTest::addRow("%s failing printout", qPrintable(e))
                << engine << QStringLiteral("TEST_SCRISOARE") << QStringLiteral("definitia scrisorii lipseste")
                << QString();
            QTest::addRow("%s unknown code", qPrintable(e))
                << engine << QStringLiteral("NU_EXISTA") << QString() << QString();
        }
    }
    void failures()
    {
        TARVIX_ENGINE();
        QFETCH(QString, code);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        CatalogueFixture f(engine);
        if (code == QLatin1String("0 ")) // a catalogue request whose row names a failing procedure
            f.addReport(12345, QStringLiteral("Catalog_Test.xml"), QStringLiteral("Test_Esec"));
        // All rows start as catalogue request 12345 and differ in the code put over it. "0" keeps
        // it a catalogue request, while a name makes it one for a built-in printout.
        ReportRequest request = ReportRequest::catalogue(12345);
        request.code = code;
        request.payload.flags[QStringLiteral("Esueaza")] = true;
        auto* window = qobject_cast<Frm_Report*>(openReport(request));
        QVERIFY(window);
        // No layout remains after any of these failures, the unknown code included. The export and
        // print checks further down depend on this.
        QVERIFY(!window->layout());
        // With nothing expected the failure text must be empty too; otherwise part of it is
        // enough, as the rest of an error's wording may depend on the engine.
        QVERIFY2(shown.isEmpty() ? window->failureText().isEmpty() : window->failureText().contains(shown),
                 qPrintable(window->failureText()));
        QCOMPARE(ui::MessageBox::log().size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(ui::MessageBox::log().at(0).title, message);
            QCOMPARE(ui::MessageBox::log().at(0).icon, ui::MessageBox::Icon::Error);
        }
        QVERIFY(window->statusText().startsWith(QStringLiteral("Raport generat in: ")));
        // Nothing to export: said, and no file.
        ui::MessageBox::clearLog();
        // The log was emptied just before, so the single entry counted next belongs to this export
        // and not to the failed build.
        trigger(*window, "ExportaPDF");
        QCOMPARE(ui::MessageBox::log().size(), 1);
        // "A FOST GENERAT" belongs to the message of a successful export, so its absence shows
        // that no file was announced.
        QVERIFY(!ui::MessageBox::log().at(0).text.contains(QStringLiteral("A FOST GENERAT")));
        // Nothing to print: said, and no printer asked for.
        ui::MessageBox::clearLog();
        // No print dialog is scripted here, so the action has to give its message before it asks
        // for a printer.
        trigger(*window, "Print");
        QCOMPARE(ui::MessageBox::log().size(), 1);
        QCOMPARE(ui::MessageBox::log().at(0).text, QStringLiteral("Nu exista un raport de tiparit."));
    }

    // The view menu: each item sets one mode of the preview; a zoom percentage, then "Toata
    // Pagina" goes back to the whole page.
    void viewMenu_data() { test::addEngineRows(); }
    void viewMenu()
    {
        TARVIX_ENGINE();
        CatalogueFixture f(engine);
        f.addReport(1, QStringLiteral("Catalog_Test.xml"));
        auto* window = qobject_cast<Frm_Report*>(openReport(ReportRequest::catalogue(1)));
        QVERIFY(window);
        QCOMPARE(window->menuBar()->styleSheet(), menuStyleSheet(QColor(255, 255, 198)));
        auto* preview = window->findChild<QPrintPreviewWidget*>(QStringLiteral("Report"));
        // The state right after opening. The steps below build on one another, so their order
        // matters.
        QCOMPARE(preview->zoomMode(), QPrintPreviewWidget::FitToWidth);
        trigger(*window, "Zoom_150");
        QCOMPARE(preview->zoomMode(), QPrintPreviewWidget::CustomZoom);
        // The number in the action's name is a percentage and the preview takes a factor: 150
        // becomes 1.5, and 25 below becomes 0.25.
        QCOMPARE(preview->zoomFactor(), 1.5);
        trigger(*window, "Zoom_25");
        QCOMPARE(preview->zoomFactor(), 0.25);
        trigger(*window, "WholePage");
        QCOMPARE(preview->zoomMode(), QPrintPreviewWidget::FitInView);
        QCOMPARE(preview->viewMode(), QPrintPreviewWidget::SinglePageView);
        trigger(*window, "TwoPage");
        QCOMPARE(preview->viewMode(), QPrintPreviewWidget::FacingPagesView);
        trigger(*window, "ThumbnailPage");
        QCOMPARE(preview->viewMode(), QPrintPreviewWidget::AllPagesView);
        // Comes after the thumbnails so that both settings have to change: back to a single page,
        // and from there to the page's width.
        trigger(*window, "PageWith");
        QCOMPARE(preview->viewMode(), QPrintPreviewWidget::SinglePageView);
        QCOMPARE(preview->zoomMode(), QPrintPreviewWidget::FitToWidth);
        // The preview's own list of zoom modes, on its context menu, sets the same modes.
        auto* modes = window->findChild<QMenu*>(QStringLiteral("ZoomModes"));
        QVERIFY(modes);
        QStringList names;
        for (QAction* action : modes->actions())
            names << action->text();
        // The order is checked as well as the captions, because the lines below trigger the items
        // by position: 2 is "&Doua Pagini", 0 is "Toata &Pagina". The "&" marks the shortcut
        // letter.
        QCOMPARE(names.join(u'|'), QStringLiteral("Toata &Pagina|Latime &Pagina|&Doua Pagini|Toate Paginile"));
        // With this policy Qt emits a signal instead of showing a menu of its own. The test
        // triggers the menu's items directly and does not open it.
        QCOMPARE(preview->contextMenuPolicy(), Qt::CustomContextMenu);
        modes->actions().at(2)->trigger();
        QCOMPARE(preview->viewMode(), QPrintPreviewWidget::FacingPagesView);
        modes->actions().at(0)->trigger();
        QCOMPARE(preview->viewMode(), QPrintPreviewWidget::SinglePageView);
        QCOMPARE(preview->zoomMode(), QPrintPreviewWidget::FitInView);
    }

    // Printing shows its progress window ("Tiparesc...", the page line, "Renunta"); "Renunta"
    // stops before the next page, and the pages before it are printed.
    void printProgress_data()
    {
        QTest::addColumn<db::Engine>("engine");
        // Page numbers start at 1, so 0 gives a line that matches no page and the button is not
        // pressed.
        QTest::addColumn<int>("cancelAt"); // the page "Renunta" is pressed on; 0 never
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QString e = test::TestServer::engineName(engine);
            QTest::addRow("%s whole report", qPrintable(e)) << engine << 0;
            QTest::addRow("%s cancelled on page 2", qPrintable(e)) << engine << 2;
        }
    }
    void printProgress()
    {
        TARVIX_ENGINE();
        QFETCH(int, cancelAt);
        CatalogueFixture f(engine);
        ReportPayload payload;
        db::ResultSet rows(QStringList{QStringLiteral("Cod")});
        // Enough rows for several pages. The check for at least three below makes sure that a
        // cancel on page 2 really leaves pages unprinted.
        for (int code = 1; code <= 150; ++code)
            rows.appendRow({code});
        payload.rows[QStringLiteral("Linii")] = ReportPayload::share(std::move(rows));
        auto* window =
            qobject_cast<Frm_Report*>(openReport(ReportRequest::builtIn(QStringLiteral("TEST_SCRISOARE"), payload)));
        QVERIFY(window);
        const int pageCount = window->layout()->pages().size();
        QVERIFY(pageCount >= 3);

        QTemporaryDir dir;
        // Output to a PDF file needs no printer on the test machine and asks for none.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("tiparit.pdf")));
        QStringList seen;
        QString caption;
        QString cancelText;
        QTimer watch;
        // With an interval of 0 the timer fires whenever events are processed. printOn blocks this
        // function, so the progress window can be observed only if printing lets events through
        // between pages.
        watch.setInterval(0);
        connect(&watch, &QTimer::timeout, window, [&] {
            auto* progress = window->findChild<QDialog*>(QStringLiteral("PrintProgress"));
            if (!progress || !progress->isVisible())
                return;
            caption = progress->windowTitle();
            const QString page = progress->findChild<QLabel*>(QStringLiteral("PrintPage"))->text();
            // The timer fires several times on the same page, so a line is noted just when it
            // differs from the last one. On the empty list value(-1) yields an empty string, which
            // lets the first page in.
            if (seen.value(seen.size() - 1) != page)
                seen << page;
            auto* cancel = progress->findChild<QPushButton*>(QStringLiteral("PrintCancel"));
            cancelText = cancel->text();
            // Clicks the button from inside the running print job, as a user would. The line must
            // match completely, so page 2 is not confused with page 12.
            if (page == QStringLiteral("Tiparesc pagina %1 din").arg(cancelAt))
                QTest::mouseClick(cancel, Qt::LeftButton);
        });
        watch.start();
        const int printed = window->printOn(printer);
        watch.stop();
        QCOMPARE(caption, QStringLiteral("Tiparesc..."));
        QCOMPARE(cancelText, QStringLiteral("Renunta"));
        // The page on which the button is pressed is announced but no longer printed. Cancelled on
        // page 2, the result is 1; without a cancel it is the number of pages.
        const int expected = cancelAt ? cancelAt - 1 : pageCount;
        QCOMPARE(printed, expected);
        QStringList lines;
        for (int page = 1; page <= (cancelAt ? cancelAt : pageCount); ++page)
            lines << QStringLiteral("Tiparesc pagina %1 din").arg(page);
        QCOMPARE(seen, lines);
        // Stopping is the user's own choice, so no message may follow, just as after a complete
        // print.
        QVERIFY(ui::MessageBox::log().isEmpty());
    }

    // "Tipareste" with "Print to File (PDF)" chosen in the print dialog: the whole report in
    // that file, titled by the report; a cancel writes nothing.
    void printsToTheFileChosenInTheDialog_data() { test::addEngineRows(); }
    void printsToTheFileChosenInTheDialog()
    {
        TARVIX_ENGINE();
        CatalogueFixture f(engine);
        ReportPayload payload;
        db::ResultSet rows(QStringList{QStringLiteral("Cod")});
        for (int code = 1; code <= 150; ++code)
            rows.appendRow({code});
        payload.rows[QStringLiteral("Linii")] = ReportPayload::share(std::move(rows));
        auto* window =
            qobject_cast<Frm_Report*>(openReport(ReportRequest::builtIn(QStringLiteral("TEST_SCRISOARE"), payload)));
        QVERIFY(window);
        auto* print = window->findChild<QAction*>(QStringLiteral("Print"));
        QVERIFY(print);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("scrisoare.pdf"));
        {
            // An empty path stands for cancelling the dialog. The braces end this script before
            // the next one starts, so the two do not overlap.
            test::PrintDialogScript cancel({QString()});
            print->trigger();
            // Makes sure the dialog really came up; without it the missing file below would prove
            // nothing.
            QCOMPARE(cancel.dialogs(), 1);
        }
        QVERIFY(!QFile::exists(path));
        {
            test::PrintDialogScript toFile({path});
            print->trigger();
            QCOMPARE(toFile.dialogs(), 1);
        }
        QVERIFY(ui::MessageBox::log().isEmpty());
        // Set by the helper when the tool that reads the PDF is not there. The test is then
        // skipped, but the dialog and message checks above have already run.
        bool missing = false;
        const QStringList pages = test::pdfPages(path, &missing);
        if (missing)
            QSKIP("pdftotext is not installed");
        QCOMPARE(pages.size(), window->layout()->pages().size());
        // 150 is the last row's code; on the last page it shows that the print ran to the end of
        // the data.
        QVERIFY2(pages.last().contains(QStringLiteral("150")), qPrintable(pages.last()));
        QCOMPARE(test::pdfInfo(path, QStringLiteral("Title"), &missing), window->layout()->definition().title());
    }

    // "Exporta HTML" / "Exporta PDF": the file under System/Rapoarte with the base name made
    // safe, the question with the real path, opened through the desktop service on Yes only,
    // and the export's timing line; a failed render shows only its error.
    void exports_data()
    {
        // Format and answer are paired, not crossed: HTML is tried with Yes and PDF with Cancel.
        // Kind and answer travel as int and are turned back into their enums in the test.
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("answer");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QString e = test::TestServer::engineName(engine);
            QTest::addRow("%s html yes", qPrintable(e))
                << engine << QStringLiteral("ExportaHTML") << int(ExportKind::Html) << int(ui::MessageBox::Answer::Yes);
            QTest::addRow("%s pdf cancel", qPrintable(e))
                << engine << QStringLiteral("ExportaPDF") << int(ExportKind::Pdf)
                << int(ui::MessageBox::Answer::Cancel);
        }
    }
    void exports()
    {
        TARVIX_ENGINE();
        QFETCH(QString, action);
        QFETCH(int, kind);
        QFETCH(int, answer);
        CatalogueFixture f(engine);
        QStringList opened;
        // Notes the path in place of opening the file, so the test sees what would have been
        // opened and how often.
        ui::DesktopService::installHandler([&opened](const QUrl& url) {
            opened << url.toLocalFile();
            return true;
        });
        ReportPayload payload;
        // Slash and colon must not reach the file name. Each becomes "_" and the blank stays, so
        // "SG/DVOT: 5" gives "SG_DVOT_ 5" in the path expected below.
        payload.texts[QStringLiteral("Baza")] = QStringLiteral("SG/DVOT: 5");
        payload.rows[QStringLiteral("Linii")] = codes({1, 2});
        auto* window =
            qobject_cast<Frm_Report*>(openReport(ReportRequest::builtIn(QStringLiteral("TEST_SCRISOARE"), payload)));
        QVERIFY(window);
        // Must be in place before the action runs, because the question is asked while the action
        // is being carried out.
        ui::MessageBox::installScript({{ui::MessageBox::Answer(answer), QString()}});
        trigger(*window, qPrintable(action));
        const QString path = exportFilePath(AppPaths::dataFolder(), ExportKind(kind), QStringLiteral("SG_DVOT_ 5"),
                                            QDate::currentDate());
        // The file exists whatever the answer: the question decides about opening it, not about
        // writing it.
        QVERIFY(QFile::exists(path));
        QCOMPARE(ui::MessageBox::log().size(), 1);
        QCOMPARE(ui::MessageBox::log().at(0).text, exportQuestion(path));
        QCOMPARE(ui::MessageBox::log().at(0).title, QStringLiteral("MESAJ"));
        QCOMPARE(opened, answer == int(ui::MessageBox::Answer::Yes) ? QStringList{path} : QStringList());
        QVERIFY(window->statusText().startsWith(ExportKind(kind) == ExportKind::Html
                                                    ? QStringLiteral("HTML - Raport generat in: ")
                                                    : QStringLiteral("PDF - Raport generat in: ")));
        QVERIFY(window->layout()); // the preview still shows the report

        // The export folder cannot be made: only the error is told.
        QFile::remove(path);
        // The folder makes way for a plain file of the same name. Creating the folder then fails
        // whatever rights the user has, which taking away write permission would not guarantee.
        QDir(QFileInfo(path).absolutePath()).removeRecursively();
        QFile blocker(QFileInfo(path).absolutePath());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // No answer is supplied, as no question may come. The count of one below relies on the log
        // starting anew here, since the first export already left an entry.
        ui::MessageBox::installScript();
        opened.clear();
        trigger(*window, qPrintable(action));
        QCOMPARE(ui::MessageBox::log().size(), 1);
        QCOMPARE(ui::MessageBox::log().at(0).icon, ui::MessageBox::Icon::Error);
        QVERIFY(!ui::MessageBox::log().at(0).text.contains(QStringLiteral("A FOST GENERAT")));
        QVERIFY(opened.isEmpty());
    }

    // "Exporta Excel": one workbook per source the report names (the catalogue's rows; both
    // sources of the test printout); for a report without sources none, and a message says why.
    void excel_data() { test::addEngineRows(); }
    void excel()
    {
        TARVIX_ENGINE();
        CatalogueFixture f(engine);
        f.addReport(2, QStringLiteral("Catalog_Test.xml"));
        QStringList opened;
        ui::DesktopService::installHandler([&opened](const QUrl& url) {
            opened << url.toLocalFile();
            return true;
        });
        auto* window = qobject_cast<Frm_Report*>(openReport(ReportRequest::catalogue(2)));
        QVERIFY(window);
        trigger(*window, "Excel");
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened.at(0).endsWith(QStringLiteral(".xlsx")));

        ReportPayload payload;
        payload.rows[QStringLiteral("Linii")] = codes({1});
        // Builds the new report in the window already open, so the pointer obtained above stays
        // valid for the next action.
        openReport(ReportRequest::builtIn(QStringLiteral("TEST_SCRISOARE"), payload));
        opened.clear();
        trigger(*window, "Excel");
        // One workbook for each listed source. They hold the same rows, and two paths show that
        // they are not merged into one.
        QCOMPARE(opened.size(), 2);

        // A printout without a table (a request): nothing is written, and the user is told why.
        openReport(ReportRequest::builtIn(QStringLiteral("TEST_SCRISOARE")));
        opened.clear();
        ui::MessageBox::installScript();
        // The request has no payload, so testLetter finds no rows and lists no sources. The action
        // must say so instead of writing an empty workbook.
        trigger(*window, "Excel");
        QVERIFY(opened.isEmpty());
        QCOMPARE(ui::MessageBox::log().size(), 1);
        QCOMPARE(ui::MessageBox::log().at(0).text,
                 QStringLiteral("Raportul acesta nu are un tabel de date de exportat in Excel.\r\nFolositi "
                                "\"Exporta PDF\" sau \"Exporta HTML\"."));
        // Taken out by hand because cleanup() removes the desktop handler but not the message
        // script.
        ui::MessageBox::removeScript();
    }
};

// Supplies the main function with the application object that the widgets need. The generated moc
// file is included after it because the test class is declared in this source file.
QTEST_MAIN(TestFrmReport)
#include "tst_frm_report.moc"
