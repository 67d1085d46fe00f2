/*
 * Opens a code list through the menu's own commands on each database engine and checks its rows,
 * caption, type-ahead search, print preview and Excel copy. initTestCase() must run first, since
 * it registers the windows and creates the main window that runMenu() passes to the commands. Each
 * test then builds its Fixture, and the expected rows and counts come from queries on that
 * fixture's common database. The last test bypasses the menu and gives the registry a request
 * whose query fails.
 */
#include "support/TempInstallation.h"
#include "support/CommonSession.h"
#include "support/TestServer.h"

#include "core/XlsxReader.h"
#include "mainwindow/Frm_Meniu_Principal.h"
#include "mainwindow/MainMenuTable.h"
#include "mainwindow/MenuCommandRunner.h"
#include "reference/CodeListWindows.h"
#include "reference/Frm_Lista_tabele.h"
#include "reference/logic/CodeListRequest.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/DesktopService.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QTest>
#include <QTimer>

using namespace tarvix;
using tarvix::test::TestServer;
using tarvix::ui::DataGrid;
using tarvix::ui::MessageBox;
using tarvix::ui::WindowRegistry;

namespace {

using Fixture = test::CommonSession;

// Types one character into a widget as the keyboard would (Backspace as its control character).
void typeChar(QWidget* target, QChar c)
{
    // Characters other than Backspace carry no real key code, so the receiver can recognise them
    // only by the event's text. That includes the Esc character 27 used in the type-ahead steps.
    const int key = c == QChar(8) ? int(Qt::Key_Backspace) : int(Qt::Key_unknown);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    // sendEvent() delivers at once, so the effect of a key can be checked as soon as this returns.
    QApplication::sendEvent(target, &press);
}

// Sends one key press per character, so a search sees each intermediate text: "aus" arrives as
// "a", "au" and "aus".
void typeText(QWidget* target, const QString& text)
{
    for (const QChar c : text)
        typeChar(target, c);
}

} // namespace

// The code list window as the menu's "Tari" and "Acorduri" open it: the list's rows under the
// captions the menu gives, the record count in the caption, type-ahead, print and Excel.
class TestFrmListaTabele : public QObject {
    Q_OBJECT

    Frm_Meniu_Principal* m_main = nullptr;

    // Runs a menu item's command as the menu does and returns the code list it opened.
    Frm_Lista_tabele* runMenu(const QString& item)
    {
        // Null covers several cases: an unknown item, a command that is not available, and no open
        // window of the expected type. Tests therefore verify the result before using it.
        const MenuNode* node = findMenuNode(item);
        if (!node || !MenuCommandRunner::isAvailable(node->command))
            return nullptr;
        // The command hands back no window here, so the opened list is fetched from the registry
        // by name.
        MenuCommandRunner::run(node->command, *m_main);
        return qobject_cast<Frm_Lista_tabele*>(WindowRegistry::instance().find(QStringLiteral("Frm_Lista_tabele")));
    }

    static DataGrid* gridOf(QWidget* window) { return window->findChild<DataGrid*>(QStringLiteral("ListaDate")); }

private slots:
    void initTestCase()
    {
        // Registration has to come before the first runMenu(), which finds its window through the
        // same registry.
        registerCodeListWindows(WindowRegistry::instance());
        // Not registered: closing the other windows never closes it.
        m_main = new Frm_Meniu_Principal;
    }
    // The main window was created without a parent, so nothing else here deletes it.
    void cleanupTestCase() { delete m_main; }

    // Runs after each data row, also after a failure, so the Excel test's handler can't outlive
    // the local list it refers to.
    void cleanup() { ui::DesktopService::removeHandler(); }

    void menuOpensList_data()
    {
        QTest::addColumn<db::Engine>("engine");
        // The menu item and the table are separate columns because they can differ: "Acorduri"
        // lists the table Preferinte.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("secondColumn");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " Tari") << engine << "Tari" << "Tari" << "TARI -" << "DESCRIERE TARA";
            QTest::newRow(name + " Acorduri") << engine << "Acorduri" << "Preferinte" << "PREFERINTE -"
                                             << "DESCRIERE PREFERINTE";
        }
    }
    void menuOpensList()
    {
        TARVIX_ENGINE();
        QFETCH(QString, item);
        QFETCH(QString, table);
        QFETCH(QString, caption);
        QFETCH(QString, secondColumn);
        Fixture f(engine);
        const QString code = table == QLatin1String("Tari") ? QStringLiteral("Tara_COD") : QStringLiteral("Pref_COD");
        // The expected rows are read straight from the table in code order, so the row-by-row
        // comparison below checks the window's sorting as well as its content.
        const db::ResultSet expected = f.common.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(code, table));

        Frm_Lista_tabele* window = runMenu(item);
        QVERIFY(window);
        QVERIFY(window->isVisible());
        DataGrid* grid = gridOf(window);
        QCOMPARE(grid->fieldCount(), 2);
        QCOMPARE(grid->recordCount(), expected.rowCount());
        // Keeps the comparison meaningful: an empty or nearly empty table would match too easily.
        QVERIFY(expected.rowCount() > 5);
        for (int row = 0; row < expected.rowCount(); ++row)
            QCOMPARE(grid->cellValue(row, 0).toString(), expected.value(row, 0).toString());
        QCOMPARE(grid->caption(0), QStringLiteral("COD"));
        QCOMPARE(grid->caption(1), secondColumn);
        QCOMPARE(grid->columnWidthTwips(0), 1500);
        // Comes to 8355 twips; the first column's 1500 is one of the two amounts taken off.
        QCOMPARE(grid->columnWidthTwips(1), 10455 - 1500 - 600);
        QVERIFY(!grid->allowUpdate() && !grid->allowAddNew() && !grid->allowDelete());
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("Label4"))->text(),
                 QStringLiteral("Pentru cautare tastati inceputul de cuvint pe care doriti sa-l gasiti."));
        QCOMPARE(window->findChild<ui::CommandButton*>(QStringLiteral("CmdPrint"))->text(), QStringLiteral("Tipareste"));
        QCOMPARE(window->findChild<ui::CommandButton*>(QStringLiteral("Cmd_Excel"))->text(),
                 QStringLiteral("Transfera EXCEL"));

        // The title is compared only once the window is active, because the record count in it is
        // tied to activation.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(window->windowTitle(), caption + QStringLiteral("  Total Inregistrari :  ") + QString::number(expected.rowCount()));
    }

    // Choosing the other list while one is open shows the other list with its own count.
    void otherListReplacesOpenOne_data() { test::addEngineRows(); }
    void otherListReplacesOpenOne()
    {
        TARVIX_ENGINE();
        Fixture f(engine);
        // A guarded pointer, because opening the second list is expected to destroy this window
        // and the test must notice it.
        QPointer<Frm_Lista_tabele> countries = runMenu(QStringLiteral("Tari"));
        QVERIFY(countries && QTest::qWaitForWindowActive(countries));

        Frm_Lista_tabele* preferences = runMenu(QStringLiteral("Acorduri"));
        // Retries while events are processed, so the first window may also be deleted some time
        // after runMenu() has returned.
        QTRY_VERIFY(countries.isNull());
        QVERIFY(preferences && QTest::qWaitForWindowActive(preferences));
        const int count = f.common.scalar(QStringLiteral("SELECT COUNT(*) FROM Preferinte")).toInt();
        QCOMPARE(preferences->windowTitle(), QStringLiteral("PREFERINTE -  Total Inregistrari :  %1").arg(count));
        // Upper-cased before comparing, so the letter case in which an engine reports the field
        // name doesn't matter.
        QCOMPARE(gridOf(preferences)->fieldName(0).toUpper(), QStringLiteral("PREF_COD"));
    }

    // A print preview takes the activation away and gives it back: the count stands once.
    void printKeepsOneCount_data() { test::addEngineRows(); }
    void printKeepsOneCount()
    {
        TARVIX_ENGINE();
        Fixture f(engine);
        Frm_Lista_tabele* window = runMenu(QStringLiteral("Acorduri"));
        QVERIFY(window && QTest::qWaitForWindowActive(window));
        // Taken after activation, so it already includes the count and can serve as the reference
        // for the later comparisons.
        const QString counted = window->windowTitle();

        QString previewTitle;
        // Must be scheduled before the click, because the modal preview holds the click until it
        // is closed. The timer fires inside the preview's event loop, notes the title and rejects
        // the dialog, which lets the click return. If no preview is active at that moment, the
        // title stays empty and the comparison below fails.
        QTimer::singleShot(0, this, [&previewTitle] {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!preview)
                return;
            previewTitle = preview->windowTitle();
            preview->reject();
        });
        QTest::mouseClick(window->findChild<ui::CommandButton*>(QStringLiteral("CmdPrint")), Qt::LeftButton);
        QCOMPARE(previewTitle, QStringLiteral("Tarvix  REPORT - ") + counted.toUpper());

        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(window->windowTitle(), counted);
        // Equality with the earlier title would still hold if that one had contained the count
        // twice, so the occurrences are counted separately.
        QCOMPARE(window->windowTitle().count(QStringLiteral("Total Inregistrari")), 1);
    }

    // Typing moves to the first row (in code order) whose value in the current column begins
    // with the typed text, ignoring case; a text that nothing begins with starts again on the
    // first row.
    void typeAhead_data() { test::addEngineRows(); }
    void typeAhead()
    {
        TARVIX_ENGINE();
        Fixture f(engine);
        // Replaces the sample countries before the window reads them. The names are chosen for the
        // search: two share the prefix "Aus", one has an accented letter, one has ş, and in code
        // order Sao Tome (ST) comes before Salvador (SV) although its name sorts later.
        TARVIX_DB({
            f.common.exec(QStringLiteral("DELETE FROM Tari"));
            const QString insert = QStringLiteral("INSERT INTO Tari (Tara_COD, Tara_DESC) VALUES (?, ?)");
            for (const auto& [code, name] : {std::pair{"AT", "Austria"}, {"AU", "Australia"}, {"RO", "România"},
                                             {"RU", "Rusia"}, {"ST", "Sao Tome şi Principe"}, {"SV", "Salvador"}})
                f.common.exec(insert, {QString::fromUtf8(code), QString::fromUtf8(name)});
        });
        Frm_Lista_tabele* window = runMenu(QStringLiteral("Tari"));
        QVERIFY(window && QTest::qWaitForWindowActive(window));
        DataGrid* grid = gridOf(window);
        auto* typed = window->findChild<QLabel*>(QStringLiteral("Label2"));
        QCOMPARE(grid->typeAheadText(), QString());

        // Steps depend on their order: each one starts from the row, column and typed text that
        // the one before it left.
        struct Step {
            int column;      // -1: stay in the column
            QString keys;
            QString code;    // the code of the row moved to
            QString text;    // the typed text kept for the next key
        };
        // Traced through the first three steps: "aus" fits Austria and Australia, and AT comes
        // first by code. Adding "tra" gives "austra", which only Australia begins with. Adding "x"
        // gives "austrax", which fits nothing, so the text is cleared and the first row becomes
        // current.
        const QList<Step> steps{
            {1, QStringLiteral("aus"), QStringLiteral("AT"), QStringLiteral("aus")},       // equal prefixes: the first row
            {-1, QStringLiteral("tra"), QStringLiteral("AU"), QStringLiteral("austra")},
            {-1, QStringLiteral("x"), QStringLiteral("AT"), QString()},                    // nothing matches: first row
            {-1, QStringLiteral("Româ"), QStringLiteral("RO"), QStringLiteral("Româ")},    // accented letter
            {-1, QString(QChar(8)), QStringLiteral("AT"), QString()},                     // Backspace starts again
            {-1, QStringLiteral("Roma"), QStringLiteral("AT"), QString()},                 // a is not â
            {-1, QStringLiteral("sao tome ș"), QStringLiteral("ST"), QStringLiteral("sao tome ș")}, // ş and ș alike
            {-1, QString(QChar(27)), QStringLiteral("AT"), QString()},                    // Esc starts again
            {-1, QStringLiteral("s"), QStringLiteral("ST"), QStringLiteral("s")},
            {0, QStringLiteral("v"), QStringLiteral("SV"), QStringLiteral("sv")},          // text kept in another column
        };
        for (const Step& step : steps) {
            // Changes only the column and keeps the current row, falling back to row 0 when no row
            // is current.
            if (step.column >= 0)
                grid->setCurrentCell(grid->currentRecord() < 0 ? 0 : grid->currentRecord(), step.column);
            typeText(grid, step.keys);
            const QString what = QStringLiteral("after typing \"%1\"").arg(step.keys);
            // Checked first because the row number is used as an index in the next comparison.
            QVERIFY2(grid->currentRecord() >= 0, qPrintable(what));
            QCOMPARE(grid->cellValue(grid->currentRecord(), 0).toString(), step.code);
            QCOMPARE(grid->typeAheadText(), step.text);
            QCOMPARE(typed->text(), QStringLiteral("In curs de cautare : ") + step.text);
        }
        // The keys went to the grid itself, so this confirms they were taken as a search and not
        // as an edit of the row.
        QVERIFY(!grid->isRowChanged());
    }

    // The Excel copy holds every row under the field names; the grid's row stays current.
    void excelCopiesAllRows_data() { test::addEngineRows(); }
    void excelCopiesAllRows()
    {
        TARVIX_ENGINE();
        Fixture f(engine);
        QList<QUrl> opened;
        ui::DesktopService::installHandler([&opened](const QUrl& url) {
            opened << url;
            return true;
        });
        Frm_Lista_tabele* window = runMenu(QStringLiteral("Acorduri"));
        QVERIFY(window);
        DataGrid* grid = gridOf(window);
        // Moves away from the first row, so the final check can tell whether the export disturbed
        // the current row.
        grid->setCurrentCell(2, 1);

        QTest::mouseClick(window->findChild<ui::CommandButton*>(QStringLiteral("Cmd_Excel")), Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        const QString path = opened.first().toLocalFile();
        const XlsxReader::Rows rows = XlsxReader::readSheet(path);
        QFile::remove(path);
        // One more than the grid, for the header row with the field names.
        QCOMPARE(rows.size(), grid->recordCount() + 1);
        QCOMPARE(rows.first(), (XlsxReader::Row{QStringLiteral("Pref_COD"), QStringLiteral("Pref_DESC")}));
        // The header shifts the rows by one: sheet row 1 is grid row 0. Comparing the first code
        // and the last description covers both ends of the copy.
        QCOMPARE(rows.at(1).value(0).toString(), grid->cellValue(0, 0).toString());
        QCOMPARE(rows.last().value(1).toString(), grid->cellValue(grid->recordCount() - 1, 1).toString());
        QCOMPARE(grid->currentRecord(), 2);
    }

    // A list that cannot be read opens no window that would read as an empty list.
    void failingQueryOpensNoWindow_data() { test::addEngineRows(); }
    void failingQueryOpensNoWindow()
    {
        TARVIX_ENGINE();
        Fixture f(engine);
        // Empties the log so that the count of one below refers to this load alone.
        MessageBox::clearLog();
        // The request names a table that can't be read, and load() must report that by returning
        // false.
        QVERIFY(!WindowRegistry::instance().load(
            CodeListRequest{QStringLiteral("SELECT Cod FROM Lipsa ORDER BY Cod"), QStringLiteral("LIPSA -"), QString()}));
        QCOMPARE(MessageBox::log().size(), 1);
        QCOMPARE(MessageBox::log().first().icon, MessageBox::Icon::Error);
        // Confirms that no half-loaded list stayed registered, where a later find() could return
        // it.
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Lista_tabele")));
    }
};

QTEST_MAIN(TestFrmListaTabele)
#include "tst_frm_lista_tabele.moc"
