/*
 * Exercises the tariff browser window against a real database for each engine row: a test builds a
 * fixture, opens a level the way the menu does, then clicks and types and compares what the grid,
 * notes box, title and message log show. The window registry and the application state are shared
 * by all tests, so the fixture must exist before a window opens and must close the windows before
 * its database goes. Drilling down replaces the browser window, which is why the helpers look it
 * up again by name and flush deferred deletions after a click. Modal dialogs are handled by
 * callbacks set up before the click that opens them, because that click returns only once the
 * dialog has closed.
 */
#include "support/Click.h"
#include "support/TempInstallation.h"
#include "support/TestServer.h"

#include "app/WindowCatalog.h"
#include "core/XlsxReader.h"
#include "database/RecordSet.h"
#include "reference/Frm_HS.h"
#include "reference/Frm_IMP_Taxare_Tarif.h"
#include "reference/logic/TariffLevels.h"
#include "reference/TariffWindows.h"
#include "reference/logic/ExplanatoryNotesRequest.h"
#include "session/AppState.h"
#include "widgets/DataGrid.h"
#include "widgets/DesktopService.h"
#include "widgets/GridBinding.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/PrintGridPreview.h"
#include "widgets/RecordSetModel.h"
#include "widgets/WindowRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

using namespace tarvix;
using tarvix::db::Engine;
using tarvix::test::TestServer;
using tarvix::ui::DataGrid;
using tarvix::ui::MessageBox;
using tarvix::ui::WindowRegistry;

namespace {

// A fresh common database with the sample tariff as the application's common connection.
struct TariffFixture {
    // The server has to be ready before the body runs, since the common database is created from
    // it; the connection then goes into the application state, where the windows opened later find
    // it.
    explicit TariffFixture(Engine engine) : server(engine)
    {
        common = server.createCommon();
        AppState::instance().CommonConnection = common;
    }
    // The destructor body runs before the members are destroyed, so the windows let go of their
    // rows while the connection and the server still exist.
    ~TariffFixture() { WindowRegistry::instance().closeAll(); }

    // Declaration order matters here: members are destroyed in reverse, the connection first, then
    // the installation, and the server last.
    TestServer server;
    test::TempInstallation installation;
    db::Database common;
};

// Deletes now the objects that were handed to deleteLater. A test function runs without returning
// to the event loop between its steps, so closed windows would otherwise linger and guarded
// pointers to them would stay set.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Gives the browser that is registered at this moment, or null when there is none. Call it again
// after a drill-down, because the earlier pointer then refers to a deleted window.
Frm_HS* browser()
{
    return qobject_cast<Frm_HS*>(WindowRegistry::instance().find(QStringLiteral("Frm_HS")));
}

// Stands in for the explanatory notes window: it shows the code of its request.
class NotesWindow : public QWidget {
public:
    using Request = ExplanatoryNotesRequest;
    NotesWindow() : QWidget(nullptr, Qt::Window)
    {
        // The name is derived from the request type, not spelled out; the last test looks this
        // window up as Frm_Explicativ.
        setObjectName(ui::windowNameOf<Request>());
        (new QLineEdit(this))->setObjectName(QStringLiteral("Txt_CodVamal"));
    }
    // Looks the field up by type alone, which works as long as the window holds a single line
    // edit.
    void apply(const Request& request) { findChild<QLineEdit*>()->setText(request.customsCode); }
};

// Opens a whole level as the main menu does: the other windows closed, then the browser
// opened with the level's request.
Frm_HS* openFromMenu(int level)
{
    ui::CloseOtherForms(QStringLiteral("Frm_Meniu_Principal"), QStringLiteral("d"));
    // The level must be one that TariffLevels knows, since the result is dereferenced unchecked.
    // The tests use 1, 2, 4 and 8.
    auto* window = qobject_cast<Frm_HS*>(WindowRegistry::instance().open(*TariffLevels::whole(level)));
    // Windows closed above are deleted here, so a plain pointer from an earlier call must not be
    // used afterwards.
    settle();
    return window;
}

DataGrid* tariffGrid(QWidget* window)
{
    return window->findChild<DataGrid*>(QStringLiteral("Grid_HS"));
}

// Reads the first column of every record in grid order, so comparing the list checks the sorting
// as well as the content.
QStringList codes(QWidget* window)
{
    QStringList result;
    DataGrid* g = tariffGrid(window);
    for (int row = 0; row < g->recordCount(); ++row)
        result << g->cellValue(row, 0).toString();
    return result;
}

// Makes the first row with this code current, in column 1. A code that isn't in the grid fails the
// test, but the macro returns from this helper only and the caller carries on.
void select(QWidget* window, const QString& code)
{
    const int row = codes(window).indexOf(code);
    QVERIFY2(row >= 0, qPrintable(code));
    tariffGrid(window)->setCurrentCell(row, 1);
}

// Clicks a button and lets the windows it closed go.
void click(QWidget* window, const char* button)
{
    test::click(window, QLatin1String(button));
    // Without this a browser replaced by the click would still be alive, and checks that its
    // guarded pointer has gone null would fail.
    settle();
}

bool controlShown(QWidget* window, const char* control)
{
    QWidget* w = window->findChild<QWidget*>(QLatin1String(control));
    // Visibility is asked relative to the window, so the answer doesn't depend on the window
    // itself being on screen. A control that doesn't exist gives false, just like a hidden one.
    return w && w->isVisibleTo(window);
}

QString notes(QWidget* window)
{
    return window->findChild<QTextEdit*>(QStringLiteral("Txt_Comentarii"))->toPlainText();
}

// Runs `inspect` on the first visible top-level widget of type T once it shows (a modal
// dialog's own event loop included); `seen` tells whether it showed.
template <class T>
void whenShown(QObject* context, std::function<void(T*)> inspect, bool* seen)
{
    auto* timer = new QTimer(context);
    timer->setInterval(10);
    // The lambda captures by copy, so the count sits behind a shared pointer to survive from one
    // tick to the next.
    auto attempts = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, context, [=] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) {
                // The timer stops before the callback runs: the callback may close the dialog or
                // run events of its own, and another tick would then inspect the same widget
                // twice.
                timer->stop();
                timer->deleteLater();
                *seen = true;
                inspect(t);
                return;
            }
        // Gives up on the 301st tick without a match, about three seconds at 10 ms each. The flag
        // then simply stays false.
        if (++*attempts > 300) {
            timer->stop();
            timer->deleteLater();
        }
    });
    // Only starts the watch and returns. Call it before the click that opens the dialog, since the
    // ticks are served by the dialog's own event loop while that click is still waiting.
    timer->start();
}

} // namespace

// Qt Test runs initTestCase once; for each row that a "_data" slot adds, it runs the test of the
// same name and then cleanup.
class TestFrmHs : public QObject {
    Q_OBJECT

private slots:
    // Once is enough, because the registry is a singleton that outlives the single tests.
    void initTestCase() { registerTariffWindows(WindowRegistry::instance()); }
    // Runs after the test function has returned, also when a failed check left it early, so the
    // fixture is already gone and no test has to undo these hooks itself.
    void cleanup()
    {
        WindowRegistry::instance().whenLoaded<Frm_HS>(nullptr); // the program's wiring, when a test made it
        // The handler set by the column search test refers to a local list of that test, so it
        // must not outlive it.
        ui::DesktopService::removeHandler();
        settle();
    }

    void drillsDownFromSectionToCustomsCodeAndBack_data() { test::addEngineRows(); }
    void drillsDownFromSectionToCustomsCodeAndBack()
    {
        TARVIX_ENGINE();
        TariffFixture f(engine);
        // Guarded pointers are used because the click on the link button destroys this window;
        // they turn null instead of dangling.
        QPointer<Frm_HS> sections = openFromMenu(1);
        QCOMPARE(codes(sections), (QStringList{"01", "02", "06", "09", "11", "16"}));
        QVERIFY(!controlShown(sections, "CmdExplicativ"));
        QCOMPARE(sections->findChild<QAbstractButton*>("CmdLink")->text(), QStringLiteral("Legatura Capitole"));

        // Each step names the code to select in the current window, then the title, link text and
        // rows expected in the next one. The first step selects section 16 and expects chapters 84
        // and 85, the second selects 85 and expects heading 8517, and so on. An empty link text
        // means the button is hidden, as on the last level.
        const struct {
            const char* code;
            QString caption;
            QString link;
            QStringList rows;
        } steps[] = {
            {"16", "CAPITOLE -", "Legatura Grupe", {"84", "85"}},
            {"85", "GRUPE -", "Legatura HS6", {"8517"}},
            {"8517", "HS 6 -", "Legatura Cod vamal", {"851712"}},
            {"851712", "Cod Vamal -", QString(), {"85171200000"}},
        };
        QPointer<Frm_HS> current = sections;
        for (const auto& step : steps) {
            select(current, QLatin1String(step.code));
            click(current, "CmdLink");
            QVERIFY(!current); // replaced by the next level
            current = browser();
            QVERIFY(current);
            // No activation event has been sent, so the title is still the bare level name without
            // the record count.
            QCOMPARE(current->windowTitle(), step.caption);
            QCOMPARE(codes(current), step.rows);
            QCOMPARE(controlShown(current, "CmdLink"), !step.link.isEmpty());
            if (!step.link.isEmpty())
                QCOMPARE(current->findChild<QAbstractButton*>("CmdLink")->text(), step.link);
            QCOMPARE(tariffGrid(current)->caption(0), QStringLiteral("COD"));
            QCOMPARE(tariffGrid(current)->caption(1), QStringLiteral("DESCRIERE"));
            // The browser is the only window left: a drill-down replaces the previous level and
            // doesn't stack on top of it.
            QCOMPARE(WindowRegistry::instance().loadedNames(), QStringList{"Frm_HS"});
        }
        // Level numbers are not consecutive: four steps from level 1 end at 8, and a step down
        // from level 2 lands on 4.
        QCOMPARE(current->level(), 8);
        QCOMPARE(current->request().level, 8);
        QVERIFY(controlShown(current, "CmdTaxare"));
        QVERIFY(controlShown(current, "CmdExplicativ"));
        QVERIFY(tariffGrid(current)->isFieldHidden(2)); // AN_START

        // Every current code of the level (AN_END null), the ones of closed periods left out.
        click(current, "CmdToateInreg");
        QCOMPARE(codes(current), (QStringList{"01012100000", "02011000000", "08051020000", "08051080000", "09011100000",
                                              "33030010000", "44152020000", "61091000000", "84713000000",
                                              "85171200000"}));
        // The request changes together with the rows, from the query for one parent code to the
        // one for the full level.
        QCOMPARE(current->request().sql, TariffLevels::find(8)->fullSql);
        // Binding new rows sets up the columns again, so the year column has to be hidden a second
        // time.
        QVERIFY(tariffGrid(current)->isFieldHidden(2));
        QVERIFY(MessageBox::log().isEmpty());
    }

    // The parent code travels as a bound value; an empty level leaves nothing to drill into.
    void drillDownBindsTheCode_data() { test::addEngineRows(); }
    void drillDownBindsTheCode()
    {
        TARVIX_ENGINE();
        TariffFixture f(engine);
        // The section code holds quotes on purpose. Pasted into a filter such as HS1_COD = '...',
        // it would read HS1_COD = '9' OR '1'='1', which is true for every row, and all chapters
        // would be listed. As a bound value it matches only chapter 99.
        TARVIX_DB({
            f.common.exec(QStringLiteral("INSERT INTO HS_1 (HS1_COD, HS1_DESC) VALUES (?, ?)"),
                          {QStringLiteral("9' OR '1'='1"), QStringLiteral("Sectiune de test")});
            f.common.exec(QStringLiteral("INSERT INTO HS_2 (HS2_COD, HS1_COD, HS2_DESC) VALUES (?, ?, ?)"),
                          {QStringLiteral("99"), QStringLiteral("9' OR '1'='1"), QStringLiteral("Capitol de test")});
        });
        Frm_HS* sections = openFromMenu(1);
        select(sections, QStringLiteral("9' OR '1'='1"));
        click(sections, "CmdLink");
        QCOMPARE(codes(browser()), QStringList{"99"});
        // The parameter is the code exactly as stored, with nothing escaped or doubled.
        QCOMPARE(browser()->request().params, QVariantList{QStringLiteral("9' OR '1'='1")});

        // Chapter 03 has no headings: an empty grid whose drill-down does nothing.
        Frm_HS* chapters = openFromMenu(2);
        select(chapters, QStringLiteral("03"));
        click(chapters, "CmdLink");
        QPointer<Frm_HS> empty = browser();
        QCOMPARE(empty->level(), 4);
        QCOMPARE(tariffGrid(empty)->recordCount(), 0);
        click(empty, "CmdLink");
        // The same window is still registered, so the click neither opened a further level nor
        // closed this one.
        QCOMPARE(browser(), empty.data());
        QVERIFY(MessageBox::log().isEmpty());
    }

    void notesBoxShowsTheNoteOfTheCurrentRow_data() { test::addEngineRows(); }
    void notesBoxShowsTheNoteOfTheCurrentRow()
    {
        TARVIX_ENGINE();
        TariffFixture f(engine);
        const QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 "
                                           "{\\b Capitolul 61} \\'ba \\u539?\\par Articole tricotate.\\par}");
        TARVIX_DB(f.common.exec(QStringLiteral("UPDATE HS_2 SET HS2_NOTE = ? WHERE HS2_COD = ?"), {rtf, QStringLiteral("61")}));
        Frm_HS* chapters = openFromMenu(2);
        QVERIFY(controlShown(chapters, "Txt_Comentarii"));
        QVERIFY(tariffGrid(chapters)->isFieldHidden(2));
        // No row has been selected yet: the first row is current as soon as the level opens, and
        // its note is already in the box.
        QCOMPARE(notes(chapters), QStringLiteral("Capitolul cuprinde toate animalele vii, cu exceptia pestilor, "
                                                 "crustaceelor si molustelor."));
        select(chapters, QStringLiteral("02")); // a Null note
        // An empty box also shows that the previous row's note was cleared and not left standing.
        QCOMPARE(notes(chapters), QString());

        // Rich text: its paragraphs, its letters by code page and its bold run.
        select(chapters, QStringLiteral("61"));
        QCOMPARE(notes(chapters), QStringLiteral("Capitolul 61 ş ț\nArticole tricotate."));
        QTextDocument* document = chapters->findChild<QTextEdit*>(QStringLiteral("Txt_Comentarii"))->document();
        const QTextBlock first = document->firstBlock();
        // A fragment is a run of text in one format, so a first fragment that ends at "Capitolul
        // 61" shows that the bold stops there.
        QCOMPARE(first.begin().fragment().text(), QStringLiteral("Capitolul 61"));
        QCOMPARE(first.begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
        QVERIFY(document->lastBlock().begin().fragment().charFormat().fontWeight() != int(QFont::Bold));

        // A change of column alone leaves the note.
        chapters->findChild<QTextEdit*>(QStringLiteral("Txt_Comentarii"))->clear();
        // The box was emptied by hand as a marker: had the move from column 1 to column 0 loaded
        // the note again, its text would be back.
        tariffGrid(chapters)->setCurrentCell(tariffGrid(chapters)->currentRecord(), 0);
        QCOMPARE(notes(chapters), QString());

        // Sections carry notes too; headings have none: no box, a taller grid.
        Frm_HS* sections = openFromMenu(1);
        QVERIFY(notes(sections).startsWith(QStringLiteral("TARIF DE EXEMPLU")));
        // The height is kept as a number because opening the headings closes this window.
        const int withNotes = tariffGrid(sections)->height();
        Frm_HS* headings = openFromMenu(4);
        QVERIFY(!controlShown(headings, "Txt_Comentarii"));
        QCOMPARE(tariffGrid(headings)->height(), withNotes + ui::twips(1815));
    }

    void typeAheadMovesToTheFirstRowThatBeginsWithTheTypedText_data() { test::addEngineRows(); }
    void typeAheadMovesToTheFirstRowThatBeginsWithTheTypedText()
    {
        TARVIX_ENGINE();
        TariffFixture f(engine);
        Frm_HS* chapters = openFromMenu(2);
        DataGrid* g = tariffGrid(chapters);
        auto* label = chapters->findChild<QLabel*>(QStringLiteral("Label2"));
        // Reads the grid afresh at each call, so it follows the current row as keys are typed.
        const auto current = [&] { return g->cellValue(g->currentRecord(), 0).toString(); };
        // The search works on the current column, so the cursor is put on the codes first.
        g->setCurrentCell(0, 0);

        // The typed keys add up: "8" stops at 84, the first code that begins with it, and a
        // following "5" makes "85" and moves on to 85.
        QTest::keyClick(g, '8');
        QCOMPARE(current(), QStringLiteral("84"));
        QTest::keyClick(g, '5');
        QCOMPARE(current(), QStringLiteral("85"));
        QCOMPARE(label->text(), QStringLiteral("In curs de cautare : 85"));
        QCOMPARE(g->typeAheadText(), QStringLiteral("85"));
        // A move made by typing updates the notes box just as a selected row does.
        QCOMPARE(notes(chapters), QString()); // chapter 85 has no note

        // A key that matches nothing starts again from the first row.
        QTest::keyClick(g, '7');
        // The text would have become "857", which no chapter begins with. All of it is dropped,
        // the new 7 included, so the next key starts from nothing.
        QCOMPARE(g->currentRecord(), 0);
        QCOMPARE(label->text(), QStringLiteral("In curs de cautare : "));
        QCOMPARE(g->typeAheadText(), QString());

        QTest::keyClick(g, '6');
        QCOMPARE(current(), QStringLiteral("61"));
        // Removing the only typed character leaves an empty search, which also takes the grid back
        // to the first row.
        QTest::keyClick(g, Qt::Key_Backspace);
        QCOMPARE(g->currentRecord(), 0);
        QCOMPARE(g->typeAheadText(), QString());

        // Typing in the description column searches the descriptions.
        g->setCurrentCell(0, 1);
        QTest::keyClicks(g, QStringLiteral("caf"));
        // The match is made in the descriptions, while the row is identified by its code in column
        // 0.
        QCOMPARE(current(), QStringLiteral("09"));

        // A new binding starts the typed text again, and the label says so.
        g->setCurrentCell(g->currentRecord(), 0);
        QTest::keyClick(g, Qt::Key_Backspace);
        QTest::keyClicks(g, QStringLiteral("85"));
        QCOMPARE(label->text(), QStringLiteral("In curs de cautare : 85"));
        click(chapters, "CmdToateInreg");
        QCOMPARE(label->text(), QStringLiteral("In curs de cautare : "));
        QCOMPARE(g->typeAheadText(), QString());
        // With the old "85" still in place this key would make "856" and match nothing; after the
        // new binding it is a plain "6" and finds 61.
        QTest::keyClick(g, '6');
        QCOMPARE(current(), QStringLiteral("61"));
        QCOMPARE(label->text(), QStringLiteral("In curs de cautare : 6"));
    }

    void captionCarriesTheLevelCountOnce_data() { test::addEngineRows(); }
    void captionCarriesTheLevelCountOnce()
    {
        TARVIX_ENGINE();
        TariffFixture f(engine);
        Frm_HS* chapters = openFromMenu(2);
        // The count is put into the title when the window is activated. Three activations in a row
        // must still give one count, not three appended ones. The events are sent directly, so the
        // result doesn't hang on the desktop's focus.
        for (int i = 0; i < 3; ++i) {
            QEvent activate(QEvent::WindowActivate);
            QApplication::sendEvent(chapters, &activate);
        }
        QCOMPARE(chapters->windowTitle(), QStringLiteral("CAPITOLE -  Total Inregistrari :  10"));

        select(chapters, QStringLiteral("01"));
        click(chapters, "CmdLink");
        Frm_HS* headings = browser();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(headings, &activate);
        QCOMPARE(headings->windowTitle(), QStringLiteral("GRUPE -  Total Inregistrari :  1"));
        click(headings, "CmdToateInreg");
        // The count follows the rows now bound: it was 1 for the headings of chapter 01 and is 9
        // for the whole level.
        QApplication::sendEvent(headings, &activate);
        QCOMPARE(headings->windowTitle(), QStringLiteral("GRUPE -  Total Inregistrari :  9"));
    }

    // Ctrl+F and "Cautare" hand the grid and the level's rows to the column search; the rows it
    // binds become the current rows of the notes box, while Excel keeps to the level.
    void columnSearchGetsTheGridAndTheLevelRows_data() { test::addEngineRows(); }
    void columnSearchGetsTheGridAndTheLevelRows()
    {
        TARVIX_ENGINE();
        TariffFixture f(engine);
        Frm_HS* chapters = openFromMenu(2);
        DataGrid* g = tariffGrid(chapters);
        int calls = 0;
        // Declared before the model that points at it, so the model is destroyed first.
        std::unique_ptr<db::RecordSet> found;
        ui::RecordSetModel foundModel;
        connect(chapters, &Frm_HS::columnSearchRequested, this, [&](DataGrid* target, db::RecordSet* records, bool onCommon) {
            ++calls;
            QCOMPARE(target, g);
            // The level's own rows are handed over on the second search too, although the grid
            // then shows the rows of the first one.
            QCOMPARE(records, chapters->levelRecords());
            QVERIFY(onCommon);
            // Works on a copy of the options, so the level's record set keeps its own query. That
            // query is wrapped as a subquery and filtered by code; the parameter list is replaced,
            // which suits a level query without parameters of its own.
            db::RecordSetOptions options = records->options();
            options.sql = QStringLiteral("SELECT * FROM (") + options.sql + QStringLiteral(") t WHERE HS2_COD = ?");
            options.params = {QStringLiteral("61")};
            found = db::RecordSet::open(f.common, options);
            foundModel.setRecordSet(found.get());
            ui::BindGridToRecordSet(*target, foundModel, [&] { return f.common; });
        });

        g->setCurrentCell(0, 0);
        QCOMPARE(chapters->searchColumn(), QStringLiteral("[HS2_COD]"));
        // The shortcut needs Ctrl alone: with Shift added, no search is requested.
        QTest::keyClick(g, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(calls, 0);
        QTest::keyClick(g, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(calls, 1);
        QCOMPARE(codes(chapters), QStringList{"61"});
        QCOMPARE(notes(chapters), QStringLiteral("Capitolul cuprinde numai articolele de confectie tricotate sau crosetate."));
        // The window hides the notes column again even though these rows were bound from outside
        // it.
        QVERIFY(g->isFieldHidden(2));
        click(chapters, "CmdCautare");
        QCOMPARE(calls, 2);
        QVERIFY(MessageBox::log().isEmpty());

        // The Excel export still holds every chapter.
        QList<QUrl> opened;
        // Catches the address of the exported workbook instead of opening it, and returns true to
        // report it as handled.
        ui::DesktopService::installHandler([&](const QUrl& url) {
            opened << url;
            return true;
        });
        click(chapters, "Cmd_Excel");
        QCOMPARE(opened.size(), 1);
        const XlsxReader::Rows rows = XlsxReader::readSheet(opened.first().toLocalFile());
        QFile::remove(opened.first().toLocalFile());
        // The heading row carries the field names, including the notes column that the grid hides.
        QCOMPARE(rows.first(), (XlsxReader::Row{QStringLiteral("HS2_COD"), QStringLiteral("HS2_DESC"), QStringLiteral("HS2_NOTE")}));
        // One heading row plus all ten chapters, while the grid itself shows only chapter 61.
        QCOMPARE(rows.size(), 1 + 10);

        // "Toate inregistrarile" shows the level again.
        click(chapters, "CmdToateInreg");
        QCOMPARE(codes(chapters).size(), 10);
        QCOMPARE(notes(chapters), QStringLiteral("Capitolul cuprinde toate animalele vii, cu exceptia pestilor, "
                                                 "crustaceelor si molustelor."));

        // Closing lets go of the rows before the search's own closing work runs.
        QWidget* closed = nullptr;
        // The check runs inside the signal, at the moment a search would do its own closing work.
        // The variable proves that the handler was called at all.
        connect(chapters, &Frm_HS::closing, this, [&] {
            closed = chapters;
            QCOMPARE(tariffGrid(chapters)->sourceModel(), nullptr);
        });
        chapters->close();
        QCOMPARE(closed, chapters);
    }

    // The column search as the program wires it: the warning for a column that holds no text
    // shows once, before the dialog; a text column gets none, and the rows found keep the
    // level's order.
    void columnSearchThroughTheProgramsWiring_data()
    {
        // Adds its own rows because each case also needs a level, a column and a text. With two
        // cases for each of two engines there are four runs.
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text"); // empty: "Renunta"
        QTest::addColumn<int>("warnings");
        QTest::addColumn<QStringList>("shown");
        for (const Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toLatin1();
            // Column 2 of level 8 holds the year as a number: one warning is expected, and
            // cancelling leaves all ten codes in the grid.
            QTest::newRow(name + " year column") << engine << 8 << 2 << QString() << 1
                                                 << QStringList{"01012100000", "02011000000", "08051020000",
                                                                "08051080000", "09011100000", "33030010000",
                                                                "44152020000", "61091000000", "84713000000",
                                                                "85171200000"};
            // Column 0 of the chapters holds text: no warning, and searching for "8" leaves 84 and
            // 85.
            QTest::newRow(name + " code column") << engine << 2 << 0 << QStringLiteral("8") << 0
                                                 << QStringList{"84", "85"};
        }
    }
    void columnSearchThroughTheProgramsWiring()
    {
        TARVIX_ENGINE();
        QFETCH(int, level);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(int, warnings);
        QFETCH(QStringList, shown);
        TariffFixture f(engine);
        // Puts in the program's own search wiring, which has to be there before the browser opens;
        // cleanup takes it out again.
        app::registerAllWindows(WindowRegistry::instance());
        Frm_HS* window = openFromMenu(level);
        tariffGrid(window)->setCurrentCell(0, column);

        // Stays at -1, which no expected count equals, if the callback never gets as far as the
        // dialog.
        qsizetype warningsBeforeDialog = -1;
        // Queued before the click: it can only run in the event loop of the dialog that the click
        // opens, and it has to close that dialog for the click to return.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = WindowRegistry::instance().find(QStringLiteral("FRM_cautare"));
            QVERIFY(dialog && dialog->isVisible());
            warningsBeforeDialog = MessageBox::log().size();
            if (text.isEmpty()) {
                QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("CmdRenuntaCautare")), Qt::LeftButton, {},
                                  QPoint(10, 10));
                return;
            }
            QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("StringDeCautat")), text);
            QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("CmdCautare")), Qt::LeftButton, {},
                              QPoint(10, 10));
        });
        click(window, "CmdCautare");

        QCOMPARE(warningsBeforeDialog, warnings);
        // The same number as before the dialog, so neither the search nor the cancelling added a
        // message.
        QCOMPARE(MessageBox::log().size(), warnings);
        for (const MessageBox::Shown& message : MessageBox::log()) {
            QCOMPARE(message.text, QStringLiteral("In aceasta coloana cautarea nu se poate realiza, rezultate obtinute inexacte"));
            QCOMPARE(message.title, QStringLiteral("Mesaj"));
            QCOMPARE(message.icon, MessageBox::Icon::Error);
        }
        QCOMPARE(codes(window), shown);
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("FRM_cautare")));
    }

    void taxRatesOpenModalForTheCurrentCode_data() { test::addEngineRows(); }
    void taxRatesOpenModalForTheCurrentCode()
    {
        TARVIX_ENGINE();
        TariffFixture f(engine);
        Frm_HS* codesWindow = openFromMenu(8);
        select(codesWindow, QStringLiteral("61091000000"));
        bool seen = false;
        QStringList prefs;
        QString code;
        // The dialog is gone by the time the click returns, so what it held is copied out while it
        // is still open.
        TariffTaxRequest handed;
        whenShown<Frm_IMP_Taxare_Tarif>(this, [&](Frm_IMP_Taxare_Tarif* rates) {
            handed = rates->request();
            QVERIFY(rates->isModal());
            for (int row = 0; row < rates->rates().rowCount(); ++row)
                prefs << rates->rates().value(row, QStringLiteral("Pref_COD")).toString();
            code = rates->findChild<QLabel*>(QStringLiteral("Lbl_CodVamal"))->text();
            // Closing the modal window here is what lets the click on CmdTaxare below return.
            QTest::mouseClick(rates->findChild<QAbstractButton*>(QStringLiteral("CmdInchide")), Qt::LeftButton);
        }, &seen);
        click(codesWindow, "CmdTaxare");
        QVERIFY(seen);
        QCOMPARE(handed.procedure, QStringLiteral("SP_IMP_Taxare_Tarif"));
        QCOMPARE(handed.code, QStringLiteral("61091000000"));
        // The year comes from the AN_START column, which the grid binds but hides.
        QCOMPARE(handed.year, QStringLiteral("2011"));
        QCOMPARE(prefs, (QStringList{"100", "200", "30D", "30F"}));
        QCOMPARE(code, QStringLiteral("61091000000"));
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_IMP_Taxare_Tarif")));
    }

    // A row without a year hands over an empty year, which has no rates.
    void taxRatesOfARowWithoutAYear_data() { test::addEngineRows(); }
    void taxRatesOfARowWithoutAYear()
    {
        TARVIX_ENGINE();
        TariffFixture f(engine);
        // A copy of the full level's request whose query yields a null year in the third column;
        // the cast gives that null an integer type. The code and description columns keep their
        // places.
        TariffBrowserRequest request = *TariffLevels::whole(8);
        request.sql = QStringLiteral("SELECT HS11_COD, DESCRIERE, CAST(NULL AS INTEGER) AS AN_START FROM HS_8 "
                                     "WHERE AN_END IS NULL ORDER BY HS11_COD");
        Frm_HS* codesWindow = Frm_HS::openAtLevel(request);
        settle();
        select(codesWindow, QStringLiteral("61091000000"));
        bool seen = false;
        // The row count and the year start from values the dialog can't produce here, so a
        // callback that never ran can't pass for an empty result.
        int rows = -1;
        QString year = QStringLiteral("-");
        whenShown<Frm_IMP_Taxare_Tarif>(this, [&](Frm_IMP_Taxare_Tarif* rates) {
            year = rates->request().year;
            rows = rates->rates().rowCount();
            rates->close();
        }, &seen);
        click(codesWindow, "CmdTaxare");
        QVERIFY(seen);
        QCOMPARE(rows, 0);
        QCOMPARE(year, QString());
        QCOMPARE(MessageBox::log().size(), 1);
        // The year is added after the colon, so with an empty one the message ends there.
        QCOMPARE(MessageBox::log().first().text, QStringLiteral("Nu exista anul : "));
        QCOMPARE(MessageBox::log().first().title, QStringLiteral("EROARE"));
    }

    // A failing rates procedure shows its error; no empty window is left to read as "no rates".
    void failingRatesShowTheirError_data() { test::addEngineRows(); }
    void failingRatesShowTheirError()
    {
        TARVIX_ENGINE();
        TariffFixture f(engine);
        // Takes away a table that the rates depend on, so reading them fails with a database
        // error.
        TARVIX_DB(f.common.exec(QStringLiteral("DROP TABLE HS_8_Pref")));
        Frm_HS* codesWindow = openFromMenu(8);
        select(codesWindow, QStringLiteral("61091000000"));
        bool seen = false;
        // Expected never to run. It closes the window should one appear, so that the click can't
        // wait on it forever.
        whenShown<Frm_IMP_Taxare_Tarif>(this, [](Frm_IMP_Taxare_Tarif* rates) { rates->close(); }, &seen);
        click(codesWindow, "CmdTaxare");
        QVERIFY(!seen);
        QCOMPARE(MessageBox::log().size(), 1);
        QCOMPARE(MessageBox::log().first().title, QStringLiteral("EROARE"));
        QCOMPARE(MessageBox::log().first().icon, MessageBox::Icon::Error);
        QVERIFY(!MessageBox::log().first().text.isEmpty());
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_IMP_Taxare_Tarif")));
    }

    void printPreviewAndPdf_data() { test::addEngineRows(); }
    void printPreviewAndPdf()
    {
        TARVIX_ENGINE();
        TariffFixture f(engine);
        Frm_HS* chapters = openFromMenu(2);
        QEvent activate(QEvent::WindowActivate);
        // Activation adds the count to the window title, and the report title is taken from that
        // in capitals, so it has to come before printing.
        QApplication::sendEvent(chapters, &activate);
        bool seen = false;
        QString title;
        int pages = 0;
        whenShown<QPrintPreviewDialog>(this, [&](QPrintPreviewDialog* dialog) {
            title = dialog->windowTitle();
            if (auto* preview = dialog->findChild<QPrintPreviewWidget*>())
                pages = preview->pageCount();
            // Ends the preview's modal loop so that the click can return.
            dialog->reject();
        }, &seen);
        click(chapters, "CmdPrint");
        QVERIFY(seen);
        QCOMPARE(title, QStringLiteral("Tarvix  REPORT - CAPITOLE -  TOTAL INREGISTRARI :  10"));
        QCOMPARE(pages, 1);

        const ui::PrintGridOptions options = chapters->printOptions();
        QCOMPARE(options.pageHeader, QStringLiteral("CAPITOLE -  TOTAL INREGISTRARI :  10"));
        QCOMPARE(options.orientation, 1);
        QCOMPARE(options.topMarginTwips, 500);
        QCOMPARE(options.bottomMarginTwips, 200);
        QCOMPARE(options.zoomPercent, 80);
        QCOMPARE(options.footerTabs, 9);
        // The directory is deleted with its contents at the end of the test; the file declared
        // after it is closed first.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("capitole.pdf"));
        QCOMPARE(ui::PrintGridToPdf(*tariffGrid(chapters), options, path), 1);
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    // "Explicativ" stays disabled until the explanatory notes window exists; then that window
    // gets the current code, and an open one keeps its place.
    void explanatoryNotesGetTheCurrentCode_data() { test::addEngineRows(); }
    void explanatoryNotesGetTheCurrentCode()
    {
        TARVIX_ENGINE();
        TariffFixture f(engine);
        auto& registry = WindowRegistry::instance();
        // Starts from a registry without this window, whatever earlier tests have registered.
        registry.removeFactory(QStringLiteral("Frm_Explicativ"));
        auto explanatory = [](QWidget* w) { return w->findChild<QAbstractButton*>(QStringLiteral("CmdExplicativ")); };
        Frm_HS* withoutNotes = openFromMenu(4);
        // The button is visible on this level but can't be clicked while nothing is registered to
        // open.
        QVERIFY(controlShown(withoutNotes, "CmdExplicativ"));
        QVERIFY(!explanatory(withoutNotes)->isEnabled());

        int made = 0;
        // Removes the factory even when a check leaves the test early. The factory refers to the
        // counter, which is declared earlier and so outlives it.
        const auto forget = qScopeGuard([&registry] { registry.removeFactory(QStringLiteral("Frm_Explicativ")); });
        registry.registerWindow<NotesWindow>([&made] {
            ++made;
            return new NotesWindow;
        });
        // A new browser is opened because the button's state is checked on a window made after the
        // registration.
        Frm_HS* headings = openFromMenu(4);
        QVERIFY(explanatory(headings)->isEnabled());
        select(headings, QStringLiteral("8471"));
        click(headings, "CmdExplicativ");
        select(headings, QStringLiteral("0805"));
        click(headings, "CmdExplicativ");
        QWidget* notesWindow = WindowRegistry::instance().find(QStringLiteral("Frm_Explicativ"));
        QVERIFY(notesWindow && notesWindow->isVisible());
        // Two clicks, one window: the second request went to the window already open, whose field
        // now holds 0805 in place of 8471.
        QCOMPARE(made, 1);
        QCOMPARE(notesWindow->findChild<QLineEdit*>(QStringLiteral("Txt_CodVamal"))->text(), QStringLiteral("0805"));
    }
};

QTEST_MAIN(TestFrmHs)
#include "tst_frm_hs.moc"
