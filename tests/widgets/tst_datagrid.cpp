/*
 * Drives a DataGrid in a shown window with simulated keys and clicks and checks what reaches the
 * model under it. Every test starts from the same three records, built afresh in init(), and an
 * edit usually goes through typeInto(), pressEnter() and modelValue(). An edit has two stages: a
 * confirmed cell is written to BufferedModel, and the row is stored later, when it is left or
 * committed. Handlers set through events() can refuse a step at either stage. Message boxes are
 * scripted and read back from their log.
 */
#include "core/Decimal.h"
#include "support/Locales.h"
#include "widgets/DataGrid.h"
#include "widgets/GridDelegate.h"
#include "widgets/GridDropDown.h"
#include "widgets/GridDropDownEditor.h"
#include "widgets/MessageBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

using namespace tarvix;
using namespace tarvix::ui;

namespace {

// A table model that buffers the changes of one row the way a record set does: submit()
// stores them, revert() puts back the row as it was (and drops a row added since).
class BufferedModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;

    int submits = 0;
    bool failSubmit = false;

    // The first write after a submit or revert copies the whole row before changing it; later
    // writes find m_row set and keep that copy. The buffer therefore holds one row only, and a
    // second row must not be written before the first is submitted or reverted. For a row just
    // inserted the copy holds empty values.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override
    {
        if (m_row < 0) {
            m_row = index.row();
            m_saved.clear();
            for (int c = 0; c < columnCount(); ++c)
                m_saved << this->index(m_row, c).data(Qt::EditRole);
        }
        return QStandardItemModel::setData(index, value, role);
    }
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override
    {
        // Set before the base call, because that call emits rowsInserted and a slot may write to
        // the new row or revert at once. Only the first of several inserted rows is remembered.
        m_added = row;
        return QStandardItemModel::insertRows(row, count, parent);
    }
    bool submit() override
    {
        if (failSubmit)
            return false;
        ++submits;
        // Forgetting both rows makes the stored values the new starting point: the next write
        // takes a fresh copy, and a later revert no longer removes the added row.
        m_row = -1;
        m_added = -1;
        return true;
    }
    void revert() override
    {
        // A row that was both added and written to has no earlier state to return to, so it is
        // removed whole. An older row gets its copied values back column by column. With nothing
        // written m_row is -1 and the data stays as it is.
        if (m_row >= 0 && m_row == m_added) {
            removeRow(m_row);
        } else if (m_row >= 0) {
            for (int c = 0; c < m_saved.size(); ++c)
                QStandardItemModel::setData(index(m_row, c), m_saved.at(c), Qt::EditRole);
        }
        m_row = -1;
        m_added = -1;
    }

private:
    int m_row = -1;
    int m_added = -1;
    QVariantList m_saved;
};

// Stores each value under the edit role with its own type, so that 10.5 stays a double and 2 an
// int and the tests can compare them as such. The items belong to the caller until appendRow()
// hands them to the model.
QList<QStandardItem*> itemRow(const QVariantList& values)
{
    QList<QStandardItem*> items;
    for (const QVariant& v : values) {
        auto* item = new QStandardItem;
        item->setData(v, Qt::EditRole);
        items << item;
    }
    return items;
}

using tarvix::test::kRomanian;

} // namespace

class TestDataGrid : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<BufferedModel> m_model;
    std::unique_ptr<QStandardItemModel> m_units;
    DataGrid* m_grid = nullptr;

    // Lines: 0 code, 1 unit (drop-down), 2 quantity "##,##0.00" (sum in the footer), 3 flag.
    void makeGrid()
    {
        // The models must exist before the grid is bound to them, and they must outlive it. A
        // QVERIFY in here leaves only this method, but the failure it records in init() keeps the
        // test function from running.
        m_model = std::make_unique<BufferedModel>(0, 4);
        m_model->setHorizontalHeaderLabels({QStringLiteral("Cod"), QStringLiteral("UM"), QStringLiteral("Cantitate"),
                                            QStringLiteral("Scutire")});
        m_model->appendRow(itemRow({QStringLiteral("A1"), QStringLiteral("KG"), 10.5, 0}));
        m_model->appendRow(itemRow({QStringLiteral("B2"), QStringLiteral("BUC"), 2, 1}));
        m_model->appendRow(itemRow({QStringLiteral("C3"), QStringLiteral("L"), 1000, 0}));

        m_units = std::make_unique<QStandardItemModel>(0, 2);
        m_units->appendRow(itemRow({QStringLiteral("KG"), 1}));
        m_units->appendRow(itemRow({QStringLiteral("BUC"), 1}));
        m_units->appendRow(itemRow({QStringLiteral("T"), 1000}));

        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        auto* grid = new DataGrid;
        grid->setObjectName(QStringLiteral("GridContinut"));
        grid->setLocale(kRomanian);
        layout->addWidget(grid);
        grid->setSourceModel(m_model.get());

        GridColumn code;
        code.caption = QStringLiteral("Cod Material");
        code.widthTwips = 1800;
        code.foreColor = kRequiredColumnColor;
        code.button = GridButton::Edge;
        grid->setColumn(0, code);
        GridColumn unit;
        unit.caption = QStringLiteral("UM");
        // The codes come from column 0 of m_units and their row numbers matter to the tests: KG is
        // 0, BUC is 1 and T is 2. Column 1 of that list is hidden from the user.
        unit.dropDown = std::make_shared<GridDropDown>(m_units.get(), 0);
        unit.dropDown->captions = {QStringLiteral("UM")};
        unit.dropDown->hiddenColumns = {1};
        grid->setColumn(1, unit);
        GridColumn quantity;
        quantity.caption = QStringLiteral("Cantitate");
        quantity.format = QStringLiteral("##,##0.00");
        quantity.alignment = Qt::AlignRight;
        quantity.footerSum = true;
        grid->setColumn(2, quantity);
        GridColumn flag;
        flag.caption = QStringLiteral("Scutire");
        flag.checkBox = true;
        grid->setColumn(3, flag);
        grid->setFooterVisible(true);

        m_window->resize(700, 300);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // The grid is found by its object name among the children of the window, which has owned
        // it since the layout took it in.
        m_grid = m_window->findChild<DataGrid*>(QStringLiteral("GridContinut"));
        QVERIFY(m_grid);
        m_grid->setFocus();
    }

    // Opens the editor of a cell with F2 and replaces its text by typing.
    QWidget* typeInto(int row, int column, const QString& text)
    {
        // Returns the open editor, or null when the grid opened none. An empty text only selects
        // what is there and types nothing, so the old text stays. A test that needs an empty
        // editor has to clear it itself.
        m_grid->setCurrentCell(row, column);
        QTest::keyClick(m_grid, Qt::Key_F2);
        QWidget* editor = m_grid->cellEditor();
        if (!editor)
            return nullptr;
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            combo->lineEdit()->selectAll();
            QTest::keyClicks(combo->lineEdit(), text);
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->selectAll();
            QTest::keyClicks(line, text);
        }
        return editor;
    }

    // Enter in an editor stores its value once the event loop runs.
    static void pressEnter(QWidget* editor)
    {
        // The key goes to the editor widget itself, for a drop-down the combo box and not its line
        // edit. The events are processed before returning, so the caller can check the model right
        // away. An accepted editor may be gone by then and must not be used again.
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    QVariant modelValue(int row, int column) const { return m_model->index(row, column).data(Qt::EditRole); }

private slots:
    void init()
    {
        MessageBox::installScript();
        MessageBox::clearLog();
        makeGrid();
    }
    void cleanup()
    {
        // The window takes the grid with it while both models are still alive. The next init()
        // then replaces the models with no grid bound to them.
        m_window.reset();
        MessageBox::removeScript();
    }

    void refusedCellValueKeepsTheEditorOpen()
    {
        QSignalSpy updated(m_grid, &DataGrid::cellUpdated);
        m_grid->events().beforeCellUpdate = [](GridCellChange& change) {
            if (change.column != 2)
                return true;
            // A text that is no number gives no Decimal and is refused together with values above
            // 100. So 250 is refused, and 12,5 passes later in the same test.
            const auto value = Decimal::fromVariant(change.newValue);
            return value && *value <= Decimal(100);
        };

        QWidget* editor = typeInto(0, 2, QStringLiteral("250"));
        QVERIFY(editor);
        pressEnter(editor);
        // The refusal leaves the same editor open with the typed text, and neither the model nor
        // the row's changed state is touched.
        QCOMPARE(m_grid->cellEditor(), editor);
        QCOMPARE(qobject_cast<QLineEdit*>(editor)->text(), QStringLiteral("250"));
        QCOMPARE(modelValue(0, 2), QVariant(10.5));
        QCOMPARE(updated.count(), 0);
        QVERIFY(!m_grid->isRowChanged());

        // Moving to another cell is refused as well: the cell stays current.
        m_grid->setCurrentCell(1, 2);
        QCOMPARE(m_grid->currentRecord(), 0);
        QCOMPARE(m_grid->cellEditor(), editor);

        qobject_cast<QLineEdit*>(editor)->setText(QStringLiteral("12,5"));
        pressEnter(editor);
        QVERIFY(!m_grid->cellEditor());
        // Compared as decimals, so the test does not depend on the type the grid stores. The comma
        // of the Romanian notation has become the decimal point: 12,5 is 12.5.
        QCOMPARE(Decimal::fromVariant(modelValue(0, 2)), Decimal::fromString(u"12.5"));
        QCOMPARE(updated.count(), 1);
        QCOMPARE(updated.first(), (QVariantList{0, 2}));
        QVERIFY(m_grid->isRowChanged());
    }

    void handlerMayChangeTheValue()
    {
        m_grid->events().beforeCellUpdate = [](GridCellChange& change) {
            // The handler gets the change by reference, and the value it leaves there is the one
            // stored. 01011010 has 8 characters, so it becomes the 11 characters of 01011010000; a
            // code of another length passes unchanged.
            if (change.column == 0 && change.newValue.toString().size() == 8)
                change.newValue = change.newValue.toString() + QStringLiteral("000");
            return true;
        };
        QWidget* editor = typeInto(1, 0, QStringLiteral("01011010"));
        pressEnter(editor);
        QCOMPARE(modelValue(1, 0), QVariant(QStringLiteral("01011010000")));
    }

    void dropDownAcceptsOnlyListCodes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("emptyAllowed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("listRow");
        // The last column is the row in m_units that the grid must report as chosen, with -1 for
        // none. In the refused rows the stored value is KG, which the cell held before.
        QTest::newRow("same code") << QStringLiteral("T") << false << true << QVariant(QStringLiteral("T")) << 2;
        QTest::newRow("other case takes the list's spelling")
            << QStringLiteral("buc") << false << true << QVariant(QStringLiteral("BUC")) << 1;
        QTest::newRow("not in the list") << QStringLiteral("XX") << false << false << QVariant(QStringLiteral("KG")) << -1;
        QTest::newRow("prefix only") << QStringLiteral("B") << false << false << QVariant(QStringLiteral("KG")) << -1;
        QTest::newRow("empty refused") << QString() << false << false << QVariant(QStringLiteral("KG")) << -1;
        // An invalid variant as the stored value stands for an empty cell. The test then asks only
        // for a null value, whatever its type.
        QTest::newRow("empty allowed") << QString() << true << true << QVariant() << -1;
    }

    void dropDownAcceptsOnlyListCodes()
    {
        QFETCH(QString, typed);
        QFETCH(bool, emptyAllowed);
        QFETCH(bool, accepted);
        QFETCH(QVariant, stored);
        QFETCH(int, listRow);
        // The drop-down is held by shared pointer, so this reaches the one the grid uses without
        // setting the column again.
        m_grid->column(1).dropDown->emptyAllowed = emptyAllowed;
        QSignalSpy chosen(m_grid, &DataGrid::dropDownRowChosen);

        QWidget* editor = typeInto(0, 1, typed);
        QVERIFY(qobject_cast<GridDropDownEditor*>(editor));
        // typeInto() typed nothing and the editor still shows KG, so the text is cleared here.
        if (typed.isEmpty())
            qobject_cast<QComboBox*>(editor)->setEditText(QString());
        pressEnter(editor);

        if (accepted) {
            QVERIFY(MessageBox::log().isEmpty());
            QVERIFY(!m_grid->cellEditor());
            if (stored.isValid())
                QCOMPARE(modelValue(0, 1), stored);
            else
                QVERIFY(modelValue(0, 1).isNull());
            // An emptied cell is accepted but picks no row of the list, so no choice is signalled.
            // For buc the signal carries record 0, column 1 and list row 1.
            QCOMPARE(chosen.count(), listRow >= 0 ? 1 : 0);
            if (listRow >= 0)
                QCOMPARE(chosen.first(), (QVariantList{0, 1, listRow}));
        } else {
            QCOMPARE(MessageBox::log().size(), 1);
            QCOMPARE(MessageBox::log().first().text, QStringLiteral("Selectati o valoare din lista"));
            QCOMPARE(MessageBox::log().first().title, QStringLiteral("Mesaj"));
            QCOMPARE(MessageBox::log().first().icon, MessageBox::Icon::Error);
            QCOMPARE(m_grid->cellEditor(), editor);
            // The refusal also opens the list for the user. It is closed again at the end, so that
            // no popup is left open when the window is destroyed.
            QVERIFY(qobject_cast<QComboBox*>(editor)->view()->isVisible());
            QCOMPARE(modelValue(0, 1), stored);
            qobject_cast<QComboBox*>(editor)->hidePopup();
        }
    }

    void numbersAreReadInTheLocaleNotation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // point notation; empty: refused
        QTest::newRow("grouped with decimals") << QStringLiteral("1.234,5") << QStringLiteral("1234.5");
        QTest::newRow("decimal comma") << QStringLiteral("0,25") << QStringLiteral("0.25");
        QTest::newRow("decimal point") << QStringLiteral("12.5") << QStringLiteral("12.5");
        QTest::newRow("negative") << QStringLiteral("-3") << QStringLiteral("-3");
        QTest::newRow("text") << QStringLiteral("abc") << QString();
    }

    void numbersAreReadInTheLocaleNotation()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        m_grid->events().errorText = [](int number, const QString& source, const QString& description) {
            // Source and description go in through one arg() call, so a percent mark inside either
            // of them is not taken for a place to fill. The bars show in the expected text where
            // each part begins.
            return QStringLiteral("%1|%2|%3").arg(number).arg(source, description);
        };
        QWidget* editor = typeInto(2, 2, typed);
        pressEnter(editor);
        if (stored.isEmpty()) {
            QCOMPARE(MessageBox::log().size(), 1);
            QCOMPARE(MessageBox::log().first().text,
                     QStringLiteral("13|TDBGrid|Coloana \"Cantitate\" primeste un numar scris cu virgula zecimala "
                                    "(de exemplu 1234,56)."));
            QCOMPARE(MessageBox::log().first().title, QStringLiteral("EROARE"));
            QCOMPARE(m_grid->cellEditor(), editor);
            // The refused text leaves the cell at the 1000 it was built with, still an int.
            QCOMPARE(modelValue(2, 2), QVariant(1000));
        } else {
            QVERIFY(MessageBox::log().isEmpty());
            QCOMPARE(Decimal::fromVariant(modelValue(2, 2)), Decimal::fromString(stored));
        }
    }

    void unchangedEditorStoresNothing()
    {
        // The empty text only opens the editor. Writing 2 again gives the value the cell already
        // has, and confirming it must not mark the row as changed.
        QWidget* editor = typeInto(1, 2, QString());
        qobject_cast<QLineEdit*>(editor)->setText(QStringLiteral("2"));
        pressEnter(editor);
        QVERIFY(!m_grid->isRowChanged());
        QCOMPARE(modelValue(1, 2), QVariant(2));
    }

    void refusedRowStaysCurrentWithItsChanges()
    {
        bool allow = false;
        QList<int> asked;
        // allow is captured by reference, so the same handler first refuses and later lets the row
        // go.
        m_grid->events().beforeRowUpdate = [&](int row) {
            asked << row;
            return allow;
        };
        QSignalSpy stored(m_grid, &DataGrid::rowUpdated);
        QWidget* editor = typeInto(0, 0, QStringLiteral("Z9"));
        pressEnter(editor);
        QVERIFY(m_grid->isRowChanged());

        QTest::keyClick(m_grid, Qt::Key_Down);
        QCOMPARE(m_grid->currentRecord(), 0);
        // One key press asks once, for record 0. The refusal comes before the model's submit(),
        // and the typed Z9 stays in the buffered row.
        QCOMPARE(asked, QList<int>{0});
        QCOMPARE(m_model->submits, 0);
        QCOMPARE(stored.count(), 0);
        QVERIFY(m_grid->isRowChanged());
        QCOMPARE(modelValue(0, 0), QVariant(QStringLiteral("Z9")));

        allow = true;
        // The same key now stores the row first and then moves to record 1. This shows that the
        // refusal had kept the changes ready to be stored.
        QTest::keyClick(m_grid, Qt::Key_Down);
        QCOMPARE(m_grid->currentRecord(), 1);
        QCOMPARE(m_model->submits, 1);
        QCOMPARE(stored.count(), 1);
        QCOMPARE(stored.first(), QVariantList{0});
        QVERIFY(!m_grid->isRowChanged());
    }

    void failedStoreShowsTheDataErrorAndKeepsTheRow()
    {
        m_grid->events().errorText = [](int number, const QString& source, const QString& description) {
            return QStringLiteral("Eroare nr: %1 (%2) %3").arg(number).arg(source, description);
        };
        // The handler reports its own failure through showDataError() and returns false. The log
        // then holds exactly one box, so the grid adds none of its own for the refused row.
        m_grid->events().storeRow = [this](int) {
            m_grid->showDataError(2627, QStringLiteral("duplicate key"));
            return false;
        };
        QWidget* editor = typeInto(0, 0, QStringLiteral("B2"));
        pressEnter(editor);
        QVERIFY(!m_grid->commitEdits());
        QCOMPARE(MessageBox::log().size(), 1);
        // The grid describes a refusal it knows in its own words, never the server's.
        QCOMPARE(MessageBox::log().first().text,
                 QStringLiteral("Eroare nr: 2627 (TDBGrid) Randul repeta o valoare care trebuie sa fie unica."));
        QCOMPARE(MessageBox::log().first().title, QStringLiteral("EROARE"));
        QCOMPARE(MessageBox::log().first().icon, MessageBox::Icon::Error);
        QVERIFY(m_grid->isRowChanged());

        MessageBox::clearLog();
        // Number 0 means that there is no error, so no box appears even though a text is given.
        m_grid->showDataError(0, QStringLiteral("nothing"));
        QVERIFY(MessageBox::log().isEmpty());
    }

    void firstEscUndoesTheCellSecondDropsTheRow()
    {
        QWidget* editor = typeInto(0, 0, QStringLiteral("Q1"));
        QTest::keyClick(editor, Qt::Key_Tab); // stored in the row, next cell
        QCOMPARE(modelValue(0, 0), QVariant(QStringLiteral("Q1")));
        QCOMPARE(m_grid->currentField(), 1);

        // The next cell is in the same record, so moving there does not store the row and Q1 stays
        // pending.
        editor = typeInto(0, 2, QStringLiteral("77"));
        // This Esc goes to the open editor and drops only the typed 77. The second goes to the
        // grid with no editor open and reverts the record, which brings A1 back from the model's
        // copy without a submit.
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(!m_grid->cellEditor());
        QCOMPARE(modelValue(0, 2), QVariant(10.5));
        QCOMPARE(modelValue(0, 0), QVariant(QStringLiteral("Q1")));
        QVERIFY(m_grid->isRowChanged());

        QTest::keyClick(m_grid, Qt::Key_Escape);
        QCOMPARE(modelValue(0, 0), QVariant(QStringLiteral("A1")));
        QVERIFY(!m_grid->isRowChanged());
        QCOMPARE(m_model->submits, 0);
        QCOMPARE(m_model->rowCount(), 3);
    }

    void escDropsARowTypedIntoTheNewRow()
    {
        m_grid->setAllowAddNew(true);
        // The grid shows one row more than the model's three: an empty line at the end for a new
        // record.
        QCOMPARE(m_grid->model()->rowCount(), 4);
        QVERIFY(m_grid->isAddRow(3));
        QWidget* editor = typeInto(3, 0, QStringLiteral("N1"));
        pressEnter(editor);
        // The first confirmed value turns the empty line into record 3 of the model, and a new
        // empty line follows as row 4. Esc then removes the record whole, because the model knows
        // it as added and not yet stored.
        QCOMPARE(m_model->rowCount(), 4);
        QCOMPARE(modelValue(3, 0), QVariant(QStringLiteral("N1")));
        QCOMPARE(m_grid->currentRecord(), 3);
        QVERIFY(m_grid->isAddRow(4));

        QTest::keyClick(m_grid, Qt::Key_Escape);
        QCOMPARE(m_model->rowCount(), 3);
        QVERIFY(!m_grid->isRowChanged());
    }

    void newRowIsStoredOnLeavingIt()
    {
        m_grid->setAllowAddNew(true);
        QWidget* editor = typeInto(3, 0, QStringLiteral("N1"));
        pressEnter(editor);
        m_grid->setCurrentCell(0, 0);
        // Leaving the record stores it once. The model keeps 4 records and the grid shows 5 rows,
        // counting the empty line.
        QCOMPARE(m_model->submits, 1);
        QCOMPARE(m_model->rowCount(), 4);
        QCOMPARE(m_grid->model()->rowCount(), 5);
    }

    void noEditorWhereEditingIsNotAllowed()
    {
        QList<QPair<int, int>> asked;
        m_grid->events().beforeCellEdit = [&](int row, int column) {
            asked << qMakePair(row, column);
            return column != 0;
        };
        m_grid->setCurrentCell(0, 0);
        QTest::keyClick(m_grid, Qt::Key_F2);
        QVERIFY(!m_grid->cellEditor());
        QCOMPARE(asked.size(), 1);

        GridColumn locked = m_grid->column(2);
        locked.locked = true;
        m_grid->setColumn(2, locked);
        m_grid->setCurrentCell(0, 2);
        QTest::keyClick(m_grid, Qt::Key_F2);
        QVERIFY(!m_grid->cellEditor());

        m_grid->setAllowUpdate(false);
        m_grid->setCurrentCell(0, 1);
        QTest::keyClick(m_grid, Qt::Key_F2);
        QVERIFY(!m_grid->cellEditor());
        // The handler was asked for column 0 only. A locked column and a grid that allows no
        // updates are turned down before it is called.
        QCOMPARE(asked.size(), 1);
    }

    void footerSumFollowsEdits()
    {
        // The sum runs over all records: 10.5 + 2 + 1000 = 1012.5. After the edit of record 1 it
        // is 10.5 + 2000.25 + 1000 = 3010.75.
        QCOMPARE(m_grid->footerText(2), QStringLiteral("1.012,50"));
        QWidget* editor = typeInto(1, 2, QStringLiteral("2000,25"));
        pressEnter(editor);
        QCOMPARE(m_grid->footerText(2), QStringLiteral("3.010,75"));
        m_grid->setFooterValue(0, 1234.5);
        // Column 0 has no format, so its footer value appears without grouping. Column 1 has
        // neither a sum nor a value set and stays empty.
        QCOMPARE(m_grid->footerText(0), QStringLiteral("1234,5"));
        QCOMPARE(m_grid->footerText(1), QString());
    }

    void checkBoxCellToggles()
    {
        QSignalSpy updated(m_grid, &DataGrid::cellUpdated);
        const QPoint centre = m_grid->visualRect(m_grid->viewIndex(0, 3)).center();
        // The flag starts at 0, the click makes it 1 and the space bar 0 again. Each toggle is
        // written at once without an editor and signals one update, hence two.
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(modelValue(0, 3), QVariant(1));
        QTest::keyClick(m_grid, Qt::Key_Space);
        QCOMPARE(modelValue(0, 3), QVariant(0));
        QCOMPARE(updated.count(), 2);
        QVERIFY(m_grid->isRowChanged());

        // A toggle passes the same check as a typed value, so a refusing handler leaves the flag
        // at 0.
        m_grid->events().beforeCellUpdate = [](GridCellChange&) { return false; };
        QTest::keyClick(m_grid, Qt::Key_Space);
        QCOMPARE(modelValue(0, 3), QVariant(0));
    }

    void buttonCellsReportTheirRow()
    {
        GridColumn units;
        units.caption = QStringLiteral("UM Suplimentare");
        units.widthTwips = 1200;
        units.button = GridButton::Cell;
        units.buttonText = QStringLiteral("UM ->");
        units.buttonBold = true;
        // The model has columns 0 to 3, so the unbound column is numbered 4. Its clicks are
        // reported with that number.
        const int column = m_grid->addUnboundColumn(units);
        QCOMPARE(column, 4);
        QCOMPARE(m_grid->caption(4), QStringLiteral("UM Suplimentare"));
        QSignalSpy clicked(m_grid, &DataGrid::buttonClicked);

        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, m_grid->visualRect(m_grid->viewIndex(2, 4)).center());
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first(), (QVariantList{2, 4}));

        // The edge button of a look-up column answers on the current cell.
        m_grid->setCurrentCell(1, 0);
        // Column 0 got its edge button in makeGrid(). The click is aimed at the button's own
        // rectangle inside the cell, and it must report the cell without opening an editor.
        const QRect button = GridDelegate::edgeButtonRect(m_grid->visualRect(m_grid->viewIndex(1, 0)));
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, button.center());
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(clicked.last(), (QVariantList{1, 0}));
        QVERIFY(!m_grid->cellEditor());
    }

    void deleteAsksFirstAndOnlyYesDeletes_data()
    {
        QTest::addColumn<bool>("windowAllows");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("rowsLeft");
        QTest::addColumn<int>("questions");
        QTest::newRow("yes") << true << int(MessageBox::Answer::Yes) << 2 << 1;
        QTest::newRow("no") << true << int(MessageBox::Answer::No) << 3 << 1;
        QTest::newRow("cancel") << true << int(MessageBox::Answer::Cancel) << 3 << 1;
        // The window is asked before the user. When it refuses, no question appears, and the Yes
        // waiting in the script is not used.
        QTest::newRow("window refuses") << false << int(MessageBox::Answer::Yes) << 3 << 0;
    }

    void deleteAsksFirstAndOnlyYesDeletes()
    {
        QFETCH(bool, windowAllows);
        QFETCH(int, answer);
        QFETCH(int, rowsLeft);
        QFETCH(int, questions);
        // Takes the place of the empty script from init() and holds the one answer that the
        // question will get.
        MessageBox::installScript({{MessageBox::Answer(answer), {}}});
        m_grid->setAllowDelete(true);
        m_grid->events().beforeDelete = [&](int) { return windowAllows; };
        QSignalSpy deleted(m_grid, &DataGrid::rowDeleted);

        m_grid->setCurrentCell(1, 0);
        QTest::keyClick(m_grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(MessageBox::log().size(), questions);
        if (questions) {
            QCOMPARE(MessageBox::log().first().text, QStringLiteral("Stergeti inregistrarea ?"));
            QCOMPARE(MessageBox::log().first().title, MessageBox::programTitle());
            QCOMPARE(MessageBox::log().first().icon, MessageBox::Icon::Question);
            QCOMPARE(MessageBox::log().first().buttons, MessageBox::Buttons::YesNoCancel);
        }
        QCOMPARE(m_model->rowCount(), rowsLeft);
        QCOMPARE(deleted.count(), rowsLeft == 2 ? 1 : 0);
        // With record 1 gone the third record moves up, so C3 at position 1 proves that the right
        // one was deleted.
        if (rowsLeft == 2)
            QCOMPARE(modelValue(1, 0), QVariant(QStringLiteral("C3")));
    }
};

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
