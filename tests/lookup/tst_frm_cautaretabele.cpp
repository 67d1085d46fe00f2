/*
 * Opens the pick-list window on SQLite and PostgreSQL, works it with simulated keys and clicks,
 * and checks which values land in the opener's line. A test normally builds a LookupFixture, aims
 * a LookupRequest at its grid, hands inPickList the steps to run while the window is up, and then
 * calls OpenPickList. The steps must be handed over first, because OpenPickList comes back after
 * the window has closed. What the steps see is kept in locals and compared afterwards. The heading
 * test differs: it loads the window through the registry and unloads it itself.
 */
#include "LookupFixture.h"

#include "lookup/FRM_cautare.h"
#include "lookup/GridLookupTarget.h"
#include "lookup/LookupCellCode.h"
#include "lookup/LookupWindows.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace tarvix;
using namespace tarvix::test;

namespace {

// findChild gives null when no child carries this object name, so the text here and the name set
// in the window must stay the same.
DataGrid* listGrid(Frm_CautareTabele& list)
{
    return list.findChild<DataGrid*>(QStringLiteral("GridCautare"));
}

// The texts come in the grid's row order, so comparing two results checks the sorting as well as
// the content. A Null cell comes out as an empty string.
QStringList column(const DataGrid& grid, int column)
{
    QStringList values;
    for (int row = 0; row < grid.recordCount(); ++row)
        values << grid.cellValue(row, column).toString();
    return values;
}

// The whole article list as a cell button asks for it: the code, the name and the goods kind,
// with the table a new article goes into.
LookupRequest articleList(const LookupFixture& f, const QString& typed)
{
    LookupRequest r;
    r.value = typed;
    // The target writes into the grid although the helper takes the fixture as const. Casting the
    // const away is well defined here because the tests create their fixtures as non-const
    // objects.
    r.target = std::make_shared<GridLookupTarget>(const_cast<DataGrid&>(f.grid));
    r.onFirmDatabase = true;
    r.sql = QStringLiteral("SELECT Cod_MA_PF, Denumire_RO, Grupa FROM Articole_Proba ORDER BY Cod_MA_PF");
    // In a pair the opener's column comes first and the list's column second: list column 0 goes
    // to Article and list column 1 to Name. Grupa, list column 2, is shown but not copied.
    r.pairs = {{Article, 0}, {Name, 1}};
    r.table = QStringLiteral("Articole_Proba");
    r.keyColumns = {QStringLiteral("Cod_MA_PF")};
    // These values go into a row added through the list without being typed. addsRecord depends on
    // it: it fills in a code and a name, then expects to read MA back as Grupa.
    r.newRowValues = {{QStringLiteral("Grupa"), QStringLiteral("MA")}};
    return r;
}

// The click goes to the header's viewport, which is where an item view takes its mouse events.
// sectionViewportPosition allows for scrolling, and the five pixels keep the press off the
// section's edge, where a header can take it as the start of a resize.
void clickHeader(DataGrid& grid, int section)
{
    QHeaderView* header = grid.horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(section) + 5, 5));
}

} // namespace

class TestFrmCautareTabele : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test. The registry is shared by the whole process,
    // and both OpenPickList and registry.load need the lookup windows to be known there.
    void initTestCase() { registerLookupWindows(ui::WindowRegistry::instance()); }

    // The list starts on the first row that begins with the typed code, whatever its case;
    // however the window closes it copies that row into the opener's line.
    void takesCurrentRowWhicheverWayItCloses_data()
    {
        // Two engines times four ways of closing give eight rows. The test compares the way as
        // text and treats whatever it does not recognise as Esc, so a new way needs its own branch
        // there as well as an entry here.
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("how");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres})
            for (const char* how : {"Enter", "double click", "close box", "Esc"})
                QTest::addRow("%s %s", qPrintable(TestServer::engineName(engine)), how)
                    << engine << QString::fromLatin1(how);
    }
    void takesCurrentRowWhicheverWayItCloses()
    {
        TARVIX_ENGINE();
        QFETCH(QString, how);
        // The typed text mixes upper and lower case and ends in a hyphen. PIULIȚĂ in row 0 does
        // not begin with it, PIULIȚĂ-2 in row 1 does, so the list has to open with current at 1.
        // The start values -1 and false make the checks fail if the steps below never run.
        TARVIX_DB({
            LookupFixture f(engine);
            LookupRequest request = articleList(f, QStringLiteral("piulițĂ-"));
            QString caption;
            QString hint;
            int current = -1;
            bool addShown = false;
            inPickList([&](Frm_CautareTabele& list) {
                // The window's texts and state are copied out here because the window is no longer
                // loaded when the checks run.
                caption = list.windowTitle();
                hint = list.findChild<QLabel*>(QStringLiteral("Label1"))->text();
                addShown = list.findChild<QPushButton*>(QStringLiteral("CmdAdd"))->isVisible();
                DataGrid* grid = listGrid(list);
                current = grid->currentRecord();
                if (how == QLatin1String("Enter")) {
                    QTest::keyClick(grid, Qt::Key_Return);
                } else if (how == QLatin1String("double click")) {
                    // visualRect answers in viewport coordinates, which is why the mouse events
                    // below are sent to the viewport and not to the grid.
                    const QRect cell = grid->visualRect(grid->viewIndex(current, 1));
                    // A double click is a click, then the second press that the system reports
                    // as a double click.
                    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                } else if (how == QLatin1String("close box")) {
                    list.close();
                } else {
                    // Escape is sent to the window itself, not to the grid. It is no way to
                    // cancel: the checks after the window closes are the same for all four ways
                    // and expect the row to be copied.
                    QTest::keyClick(&list, Qt::Key_Escape);
                }
            });
            QVERIFY(OpenPickList(request));
            QCOMPARE(caption, QStringLiteral("Selectie / Cautare"));
            QCOMPARE(hint, QStringLiteral("[ENTER]  sau DUBLU CLICK- Pentru a selecta inregistrarea curenta    "));
            QVERIFY(addShown);
            QCOMPARE(current, 1);
            QCOMPARE(f.grid.cellValue(0, Article).toString(), QStringLiteral("PIULIȚĂ-2"));
            QCOMPARE(f.grid.cellValue(0, Name).toString(), QStringLiteral("Piuliță mare"));
            QCOMPARE(request.resultText, QStringLiteral("VALOARE GASITA: PIULIȚĂ-2 : Piuliță mare"));
            QVERIFY(!ui::WindowRegistry::instance().isLoaded(QStringLiteral("Frm_CautareTabele")));
        });
    }

    // An empty list closes without copying and leaves the result text as it was.
    void emptyListCopiesNothing_data() { addEngineRows(); }
    // The query runs with the goods kind AL, which no article of the fixture has, so Enter finds
    // no current row to take. OpenPickList must then answer false. The Article cell is compared
    // with an invalid QVariant, so an empty text written there would fail too. The result text is
    // set beforehand to what a failed lookup leaves, to show that it survives.
    void emptyListCopiesNothing()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            LookupFixture f(engine);
            LookupRequest request = articleList(f, QStringLiteral("X"));
            request.sql = QStringLiteral("SELECT Cod_MA_PF, Denumire_RO FROM Articole_Proba WHERE Grupa = ?");
            request.params = {QStringLiteral("AL")};
            request.resultText = QStringLiteral("VALOARE NEGASITA : X");
            inPickList([](Frm_CautareTabele& list) { QTest::keyClick(listGrid(list), Qt::Key_Return); });
            QVERIFY(!OpenPickList(request));
            QCOMPARE(f.grid.cellValue(0, Article), QVariant());
            QCOMPARE(request.resultText, QStringLiteral("VALOARE NEGASITA : X"));
        });
    }

    // Typing finds a row and says what was typed; a letter that matches nothing starts again.
    // A heading orders a code list by its column alone: the list's ORDER BY is gone for good.
    void typeAheadAndHeadings_data() { addEngineRows(); }
    // The window is loaded and shown directly, without OpenPickList, so the test can go on in
    // straight lines while it is open. That leaves the unload at the end to the test; without it
    // the window would still be loaded for the next row.
    void typeAheadAndHeadings()
    {
        TARVIX_ENGINE();
        // The search runs in the column of the current cell, so the cursor is first put in the
        // name column. After "pI" the row is Piuliță, row 0, and the label repeats the text as
        // typed. "uli" still fits that row, but "piuliQ" fits none: the label goes back to its
        // bare prefix, the Q is dropped as well, and the current row stays. The ORDER BY check
        // reads the request held by the window, so a heading click has to change that request
        // itself.
        TARVIX_DB({
            LookupFixture f(engine);
            ui::WindowRegistry& registry = ui::WindowRegistry::instance();
            auto* list = qobject_cast<Frm_CautareTabele*>(registry.load(articleList(f, QString())));
            QVERIFY(list);
            list->show();
            DataGrid* grid = listGrid(*list);
            auto* typed = list->findChild<QLabel*>(QStringLiteral("Label2"));
            QCOMPARE(typed->text(), QString());
            QCOMPARE(grid->currentRecord(), 0);
            grid->setCurrentCell(0, 1);
            QTest::keyClicks(grid, QStringLiteral("pI"));
            QCOMPARE(typed->text(), QStringLiteral("In curs de cautare : pI"));
            QCOMPARE(grid->currentRecord(), 0);
            QTest::keyClicks(grid, QStringLiteral("uliQ"));
            QCOMPARE(typed->text(), QStringLiteral("In curs de cautare : "));
            QCOMPARE(grid->currentRecord(), 0);

            QCOMPARE(column(*grid, 0),
                     (QStringList{QStringLiteral("PIULIȚĂ"), QStringLiteral("PIULIȚĂ-2"), QStringLiteral("ȘURUB-1")}));
            clickHeader(*grid, 2);
            QCOMPARE(column(*grid, 2), (QStringList{"MA", "MA", "PF"}));
            clickHeader(*grid, 1);
            QCOMPARE(
                column(*grid, 1),
                (QStringList{QStringLiteral("Piuliță"), QStringLiteral("Piuliță mare"), QStringLiteral("Șurub oțel")}));
            QVERIFY(!list->request().sql.contains(QStringLiteral("ORDER BY")));
            registry.unload(QStringLiteral("Frm_CautareTabele"));
        });
    }

    // "Adauga Inregistare Noua": a new article typed into the list is stored in its table with
    // the goods kind the opener gives; Enter then takes it.
    void addsRecord_data() { addEngineRows(); }
    void addsRecord()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            LookupFixture f(engine);
            LookupRequest request = articleList(f, QString());
            bool addingAfterStore = true;
            inPickList([&](Frm_CautareTabele& list) {
                // The button must move the cursor to the add row, since the loop below types into
                // whichever record is current.
                DataGrid* grid = listGrid(list);
                QTest::mouseClick(list.findChild<QPushButton*>(QStringLiteral("CmdAdd")), Qt::LeftButton);
                QVERIFY(list.isAdding());
                QVERIFY(grid->isAddRow(grid->currentRecord()));
                // The texts go through the cell editor as a user's would, so the grid's own
                // editing path is exercised. The editor must already be open when it is asked for,
                // hence edit before cellEditor.
                for (const auto& [column, text] :
                     {std::pair{0, QStringLiteral("ȘAIBĂ")}, {1, QStringLiteral("Șaibă")}}) {
                    grid->setCurrentCell(grid->currentRecord(), column);
                    grid->edit(grid->viewIndex(grid->currentRecord(), column));
                    qobject_cast<QLineEdit*>(grid->cellEditor())->setText(text);
                }
                // commitEdits ends the open editor and stores the row, and adding mode must be
                // over afterwards. Enter comes after it because it takes the current row, which by
                // then has to be the stored article.
                QVERIFY(grid->commitEdits());
                addingAfterStore = list.isAdding();
                QTest::keyClick(grid, Qt::Key_Return);
            });
            QVERIFY(OpenPickList(request));
            QVERIFY(!addingAfterStore);
            QCOMPARE(f.firm
                         .scalar(QStringLiteral("SELECT Grupa FROM Articole_Proba WHERE Cod_MA_PF = ?"),
                                 {QStringLiteral("ȘAIBĂ")})
                         .toString(),
                     QStringLiteral("MA"));
            QCOMPARE(f.grid.cellValue(0, Article).toString(), QStringLiteral("ȘAIBĂ"));
        });
    }

    // The tariff list: the codes in force at the date, no adding, no sorting; the column search
    // runs on the tariff's own query; the take-over copies the code found.
    void tariffList_data() { addEngineRows(); }
    void tariffList()
    {
        TARVIX_ENGINE();
        // The fixture's tariff request comes without a target, so the grid is attached here. The
        // list must open on 08051020000, the first listed code that begins with 0805.
        // before.value(current) gives an empty string for a row out of range, so a start at -1
        // fails the comparison instead of reading outside the list.
        TARVIX_DB({
            LookupFixture f(engine);
            LookupRequest request = LookupFixture::tariff(QStringLiteral("0805"), QDate(2008, 2, 1));
            request.target = std::make_shared<GridLookupTarget>(f.grid);
            QStringList before;
            QStringList after;
            QStringList searched;
            bool addShown = true;
            int current = -1;
            inPickList([&](Frm_CautareTabele& list) {
                DataGrid* grid = listGrid(list);
                addShown = list.findChild<QPushButton*>(QStringLiteral("CmdAdd"))->isVisible();
                current = grid->currentRecord();
                before = column(*grid, 0);
                // The code column is read before and after a click on a heading. The two must be
                // equal, as the tariff list keeps its order.
                clickHeader(*grid, 3);
                after = column(*grid, 0);
                // The cursor goes to column 3 before the search window opens, because the search
                // is made in a column.
                grid->setCurrentCell(0, 3);
                // The click on CmdCautare below does not come back until the search window is
                // done, so the steps inside that window are queued first and run from its event
                // loop. Queued after the click, they would come too late.
                QTimer::singleShot(0, [] {
                    auto* dialog =
                        qobject_cast<FRM_cautare*>(ui::WindowRegistry::instance().find(QStringLiteral("FRM_cautare")));
                    QVERIFY(dialog);
                    // The rows expected include 08051080000, Alte portocale. PORTOCALE is neither
                    // at the start of that text nor in the same case, so with this option the
                    // search has to match inside the text and ignore case.
                    dialog->findChild<QRadioButton*>(QStringLiteral("Option3"))->setChecked(true);
                    dialog->findChild<QLineEdit*>(QStringLiteral("StringDeCautat"))
                        ->setText(QStringLiteral("PORTOCALE"));
                    QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("CmdCautare")), Qt::LeftButton, {},
                                      QPoint(5, 5));
                });
                QTest::mouseClick(list.findChild<QWidget*>(QStringLiteral("CmdCautare")), Qt::LeftButton, {},
                                  QPoint(5, 5));
                // The search leaves two rows. Row 1 is taken, not the first, so the code copied
                // shows that Enter uses the cursor's place in the narrowed list.
                searched = column(*grid, 0);
                grid->setCurrentCell(1, 0);
                QTest::keyClick(grid, Qt::Key_Return);
            });
            QVERIFY(OpenPickList(request));
            QVERIFY(!addShown);
            QCOMPARE(before.value(current), QStringLiteral("08051020000"));
            QCOMPARE(after, before);
            QCOMPARE(searched, (QStringList{"08051020000", "08051080000"}));
            QCOMPARE(f.grid.cellValue(0, Tariff).toString(), QStringLiteral("08051080000"));
            QCOMPARE(request.resultText, QStringLiteral("VALOARE GASITA: 08051080000 : Alte portocale"));
        });
    }
};

// QTEST_MAIN creates a QApplication, which the widgets in these tests need.
QTEST_MAIN(TestFrmCautareTabele)
#include "tst_frm_cautaretabele.moc"
