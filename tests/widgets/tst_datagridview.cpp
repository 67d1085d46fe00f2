/*
 * Checks what a DataGrid shows and how it is moved through: type-ahead search, column order and
 * layout files, the turned view, Excel export, frozen columns and painting. The painting tests
 * grab pixels from the widget and compare them with a reference drawn by plain Qt. Columns are
 * addressed by field number, which stays the same when a heading is moved, hidden or turned. Files
 * written for order and layout go to a temporary data folder that initTestCase() sets before any
 * test runs.
 */
#include "core/AppPaths.h"
#include "core/XlsxReader.h"
#include "widgets/DataGrid.h"
#include "widgets/DesktopService.h"
#include "widgets/GridExport.h"
#include "widgets/GridFrozenView.h"
#include "widgets/GridLayoutFile.h"
#include "widgets/GridScrollBarPaint.h"
#include "widgets/ListColumnOrder.h"
#include "widgets/MessageBox.h"
#include "widgets/VbColor.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

using namespace tarvix;
using namespace tarvix::ui;

namespace {

const QString kWindow = QStringLiteral("Frm_Lista_tabele");

// Chapters with accents, equal codes and characters that are wildcards elsewhere.
std::unique_ptr<QStandardItemModel> chapters()
{
    // The row numbers are the expected results of the search tests. Code 85 stands at rows 2 and 4
    // with 8501 between them, and the capital Ş at row 5 comes just before the plain s at row 6.
    const QList<QStringList> rows{
        {QStringLiteral("01"), QStringLiteral("Animale vii")},
        {QStringLiteral("84"), QStringLiteral("Reactoare nucleare")},
        {QStringLiteral("85"), QStringLiteral("Maşini electrice")},
        {QStringLiteral("8501"), QStringLiteral("Motoare")},
        {QStringLiteral("85"), QStringLiteral("Maşini, al doilea rând")},
        {QStringLiteral("90"), QStringLiteral("Ştiinţă")},
        {QStringLiteral("91"), QStringLiteral("stâlpi")},
        {QStringLiteral("92"), QStringLiteral("Ţesături")},
        {QStringLiteral("93"), QStringLiteral("50% bumbac")},
        {QStringLiteral("94"), QStringLiteral("O'Neil")},
    };
    auto model = std::make_unique<QStandardItemModel>(0, 2);
    model->setHorizontalHeaderLabels({QStringLiteral("HS2_COD"), QStringLiteral("HS2_DESC")});
    for (const QStringList& r : rows)
        model->appendRow({new QStandardItem(r.at(0)), new QStandardItem(r.at(1))});
    return model;
}

// Lines of four fields: code, name, quantity, value.
std::unique_ptr<QStandardItemModel> lines(int count)
{
    auto model = std::make_unique<QStandardItemModel>(0, 4);
    model->setHorizontalHeaderLabels(
        {QStringLiteral("Cod"), QStringLiteral("Denumire"), QStringLiteral("Cantitate"), QStringLiteral("Valoare")});
    for (int i = 0; i < count; ++i) {
        QList<QStandardItem*> row;
        // Every value keeps its own type, so the export test can read numbers back as numbers.
        // Record 1 is C1, Articol 1, 2 and 2.5.
        for (const QVariant& v : QVariantList{QStringLiteral("C%1").arg(i), QStringLiteral("Articol %1").arg(i), i + 1, 2.5 * i}) {
            auto* item = new QStandardItem;
            item->setData(v, Qt::EditRole);
            row << item;
        }
        model->appendRow(row);
    }
    return model;
}

// Gives the four fields of lines() their headings and widths in twips. The callers bind the model
// first, so the columns exist when they are set.
void setUpLines(DataGrid& grid)
{
    const QStringList captions{QStringLiteral("COD"), QStringLiteral("DENUMIRE"), QStringLiteral("Cantitate"),
                               QStringLiteral("Valoare")};
    const QList<int> widths{1500, 3000, 1200, 1400};
    for (int c = 0; c < 4; ++c) {
        GridColumn column;
        column.caption = captions.at(c);
        column.widthTwips = widths.at(c);
        grid.setColumn(c, column);
    }
}

// Gives for each field the position at which it is shown. This is the inverse of
// visibleColumnsInOrder(), which gives the field at each position.
QList<int> visualOrder(const DataGrid& grid)
{
    QList<int> order;
    for (int c = 0; c < grid.fieldCount(); ++c)
        order << grid.columnHeader()->visualIndex(c);
    return order;
}

} // namespace

class TestDataGridView : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;

    // What the grid shows inside a cell (its grid lines left out).
    static QImage drawnCell(DataGrid& grid, int row, int column)
    {
        const QRect cell = grid.visualRect(grid.viewIndex(row, column));
        // The last pixel column and row of a cell belong to the grid lines, so both sizes are one
        // less.
        const QRect inside(cell.topLeft(), QSize(grid.columnWidth(column) - 1, grid.rowHeight(row) - 1));
        return grid.viewport()->grab(inside).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The same cell as Qt draws the text cut by QFontMetrics::elidedText, on the base colour.
    static QImage cellAsQtDrawsIt(DataGrid& grid, int row, int column, const QString& text, int alignment)
    {
        const QImage drawn = drawnCell(grid, row, column);
        QImage expected(drawn.size(), QImage::Format_RGB32);
        // Set before the painter starts, so that it draws in the same logical units as the widget
        // on a scaled screen too. The size in real pixels was taken from the grabbed image.
        expected.setDevicePixelRatio(drawn.devicePixelRatio());
        expected.fill(grid.palette().color(QPalette::Base));
        QPainter painter(&expected);
        painter.setFont(grid.font());
        painter.setPen(grid.palette().color(QPalette::Text));
        // The text keeps two pixels free at the left and right of the cell. The same width limits
        // the elided text, so drawing and cutting agree.
        const QRect textRect = QRect(QPoint(0, 0), drawn.deviceIndependentSize().toSize()).adjusted(2, 0, -2, 0);
        QString oneLine = text;
        oneLine.replace(u'\n', u' ');
        const QString shown = QFontMetrics(grid.font()).elidedText(oneLine, Qt::ElideRight, textRect.width());
        painter.drawText(textRect, alignment | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        return expected;
    }

    static void showGrid(DataGrid& grid)
    {
        grid.resize(600, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
    }

    static void typeKey(DataGrid& grid, const QString& key)
    {
        // The three names in angle brackets stand for real keys. Anything else is sent as text
        // with an unknown key code, so letters such as ş arrive although no plain key stands for
        // them.
        if (key == QLatin1String("<Backspace>"))
            QTest::keyClick(&grid, Qt::Key_Backspace);
        else if (key == QLatin1String("<Esc>"))
            QTest::keyClick(&grid, Qt::Key_Escape);
        else if (key == QLatin1String("<Tab>"))
            QTest::keyClick(&grid, Qt::Key_Tab);
        else
            QTest::sendKeyEvent(QTest::Click, &grid, Qt::Key_unknown, key, Qt::NoModifier);
    }

private slots:
    void initTestCase()
    {
        // The data folder is set first, because systemPath() is then asked for a path inside it.
        // The ListOrder folder is made here for the column order files.
        AppPaths::setDataFolder(m_data.path());
        QVERIFY(QDir().mkpath(AppPaths::systemPath(QStringLiteral("ListOrder"))));
    }

    void init()
    {
        MessageBox::installScript();
        MessageBox::clearLog();
    }
    void cleanup() { MessageBox::removeScript(); }

    void typeAheadMovesToTheFirstMatchingRow_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("endColumn");
        // The search takes the first match from the top: 85 gives row 2 and not row 4. Typing 0
        // after it leads on to 8501 at row 3.
        QTest::newRow("first of equal codes") << 0 << QStringList{"8", "5"} << 2 << "85" << 0;
        QTest::newRow("longer code") << 0 << QStringList{"8", "5", "0"} << 3 << "850" << 0;
        // No code begins with 859. The typed text is then dropped and the first row becomes
        // current.
        QTest::newRow("no match starts again at the top") << 0 << QStringList{"8", "5", "9"} << 0 << "" << 0;
        QTest::newRow("case and accent") << 1 << QStringList{"m", "A", "Ş"} << 2 << "mAŞ" << 1;
        QTest::newRow("small accented finds capital") << 1 << QStringList{"ş"} << 5 << "ş" << 1;
        // The letter typed has a comma below, the one in the list a cedilla. Both count as the
        // same letter, so row 5 is found.
        QTest::newRow("comma-below finds cedilla") << 1 << QStringList{QStringLiteral("\u0219")} << 5 << "\u0219" << 1;
        // A plain s passes over Ştiinţă at row 5 and finds stâlpi at row 6. Case is ignored in the
        // search, but accents are not.
        QTest::newRow("plain s is not ş") << 1 << QStringList{"s"} << 6 << "s" << 1;
        QTest::newRow("ţ") << 1 << QStringList{"ţ", "E"} << 7 << "ţE" << 1;
        QTest::newRow("percent is literal") << 1 << QStringList{"5", "0", "%"} << 8 << "50%" << 1;
        QTest::newRow("apostrophe is literal") << 1 << QStringList{"o", "'"} << 9 << "o'" << 1;
        QTest::newRow("backspace starts again") << 0 << QStringList{"8", "<Backspace>"} << 0 << "" << 0;
        QTest::newRow("esc starts again") << 0 << QStringList{"9", "<Esc>"} << 0 << "" << 0;
        // The 8 finds row 1. Tab then moves to the next column of that row, and the typed text
        // stays for the search there.
        QTest::newRow("tab moves on and keeps the text") << 0 << QStringList{"8", "<Tab>"} << 1 << "8" << 1;
    }

    void typeAheadMovesToTheFirstMatchingRow()
    {
        QFETCH(int, column);
        QFETCH(QStringList, keys);
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(int, endColumn);
        // The model is declared before the grid and so destroyed after it. The grid never holds a
        // model that is gone.
        auto model = chapters();
        DataGrid grid;
        grid.setObjectName(QStringLiteral("ListaDate"));
        grid.setSourceModel(model.get());
        // With editing off, typed characters go to the search and do not open an editor, which the
        // last check confirms.
        grid.setAllowUpdate(false);
        grid.setTypeAheadEnabled(true);
        showGrid(grid);
        QSignalSpy hints(&grid, &DataGrid::typeAheadHintChanged);
        // The start is far from the top, so that the rows which expect row 0 show a real move.
        grid.setCurrentCell(6, column);

        for (const QString& key : std::as_const(keys))
            typeKey(grid, key);
        QCOMPARE(grid.currentRecord(), row);
        QCOMPARE(grid.currentField(), endColumn);
        QCOMPARE(grid.typeAheadText(), text);
        QVERIFY(!hints.isEmpty());
        // The signal carries the whole text for a label. When the search starts again only the
        // fixed part is left.
        QCOMPARE(hints.last().first().toString(), QStringLiteral("In curs de cautare : ") + text);
        QVERIFY(!grid.cellEditor());
    }

    void typedTextSearchesTheNewColumn()
    {
        auto model = chapters();
        DataGrid grid;
        grid.setSourceModel(model.get());
        grid.setAllowUpdate(false);
        grid.setTypeAheadEnabled(true);
        showGrid(grid);
        grid.setCurrentCell(0, 0);
        typeKey(grid, QStringLiteral("9"));
        QCOMPARE(grid.currentRecord(), 5);
        // Changing the column keeps the typed 9. The 2 is added to it, so the new column is
        // searched for 92 and not for 2.
        grid.setCurrentCell(grid.currentRecord(), 1);
        typeKey(grid, QStringLiteral("2"));
        // "92" is no description: the text starts again.
        QCOMPARE(grid.currentRecord(), 0);
        QCOMPARE(grid.typeAheadText(), QString());
    }

    // New rows start the typed text again, and the grid says so: a label showing the text
    // follows. A rebinding with nothing typed says nothing.
    void rebindingClearsTheTypedText()
    {
        auto model = chapters();
        auto other = chapters();
        DataGrid grid;
        grid.setSourceModel(model.get());
        grid.setAllowUpdate(false);
        grid.setTypeAheadEnabled(true);
        showGrid(grid);
        grid.setCurrentCell(0, 0);
        typeKey(grid, QStringLiteral("9"));
        // Counting starts after the 9 was typed, so only signals from the rebindings are seen. The
        // first clears the text and signals once. The second finds nothing to clear, and the count
        // stays at 1.
        QSignalSpy hints(&grid, &DataGrid::typeAheadHintChanged);
        grid.setSourceModel(other.get());
        QCOMPARE(grid.typeAheadText(), QString());
        QCOMPARE(hints.size(), 1);
        QCOMPARE(hints.first().first().toString(), QStringLiteral("In curs de cautare : "));
        grid.setSourceModel(model.get());
        QCOMPARE(hints.size(), 1);
    }

    void columnOrderIsRestoredFromTheOrderFile()
    {
        auto model = lines(3);
        {
            // The inner block destroys the first grid before the second is built, so the order can
            // only come from the file. Both grids have the same object name, which together with
            // the window name leads to that file.
            DataGrid grid;
            grid.setObjectName(QStringLiteral("ListaIntrari"));
            grid.setSourceModel(model.get());
            setUpLines(grid);
            showGrid(grid);
            grid.horizontalHeader()->moveSection(3, 0); // the user drags "Valoare" to the front
            QVERIFY(SaveListColumnOrder(kWindow, grid.objectName(), grid.horizontalHeader()));
        }
        DataGrid grid;
        grid.setObjectName(QStringLiteral("ListaIntrari"));
        grid.setSourceModel(model.get());
        setUpLines(grid);
        LoadListColumnOrder(kWindow, grid.objectName(), grid.horizontalHeader());
        // Moving field 3 to the front gives the order 3, 0, 1, 2. Seen from the fields, field 0 is
        // now at position 1 and field 3 at position 0.
        QCOMPARE(visualOrder(grid), (QList<int>{1, 2, 3, 0}));
        QCOMPARE(grid.visibleColumnsInOrder(), (QList<int>{3, 0, 1, 2}));
        // cellValue() takes the field number and not the position, so the moved column still
        // answers as 3: 2.5 * 1 in record 1.
        QCOMPARE(grid.cellValue(1, 3), QVariant(2.5));
    }

    void layoutFileRestoresWidthsOrderAndHiddenColumns()
    {
        auto model = lines(3);
        const QString file = GridLayoutFile::path(QStringLiteral("Frm_INTRARI"), QStringLiteral("GridContinut"));
        // A file left from elsewhere would make the first restore succeed, and the test needs it
        // to fail and leave the widths as set.
        QFile::remove(file);
        {
            DataGrid grid;
            grid.setObjectName(QStringLiteral("GridContinut"));
            grid.setSourceModel(model.get());
            setUpLines(grid);
            QVERIFY(!GridLayoutFile::restore(QStringLiteral("Frm_INTRARI"), grid));
            QCOMPARE(grid.columnWidthTwips(1), 3000);
            grid.setColumnWidth(1, 250);
            grid.horizontalHeader()->moveSection(2, 0);
            grid.setFieldHidden(3, true);
            // Stored after all three changes, so the file holds width, order and hidden state
            // together.
            QVERIFY(GridLayoutFile::store(QStringLiteral("Frm_INTRARI"), grid));
        }
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("[Save_GridContinut]\r\n"));

        DataGrid grid;
        grid.setObjectName(QStringLiteral("GridContinut"));
        grid.setSourceModel(model.get());
        setUpLines(grid);
        QVERIFY(GridLayoutFile::restore(QStringLiteral("Frm_INTRARI"), grid));
        // A pixel is 15 twips, so the 250 pixels set by hand come back as 3750. Field 0 was not
        // touched and keeps its 1500 twips, which are 100 pixels.
        QCOMPARE(grid.columnWidthTwips(1), 250 * 15);
        QCOMPARE(grid.columnWidthTwips(0), 1500);
        // Moving field 2 to the front gives 2, 0, 1, 3. Field 3 is hidden and therefore missing
        // from the list.
        QCOMPARE(grid.visibleColumnsInOrder(), (QList<int>{2, 0, 1}));
        QVERIFY(grid.isFieldHidden(3));
        QVERIFY(grid.isColumnHidden(3));
    }

    void transposedViewShowsFieldsAsRows()
    {
        auto model = lines(2);
        DataGrid grid;
        grid.setObjectName(QStringLiteral("Grid_Actualizare"));
        grid.setSourceModel(model.get());
        setUpLines(grid);
        grid.setFieldHidden(2, true);
        showGrid(grid);

        grid.setTransposed(true);
        QVERIFY(grid.isTransposed());
        // Two records of four fields become two columns of four rows. The headings of the fields
        // move to the side, and the hidden field 2 becomes a hidden row.
        QCOMPARE(grid.model()->rowCount(), 4);
        QCOMPARE(grid.model()->columnCount(), 2);
        QVERIFY(grid.verticalHeader()->isVisible());
        QCOMPARE(grid.model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("DENUMIRE"));
        QVERIFY(grid.isRowHidden(2));
        QCOMPARE(grid.visibleColumnsInOrder(), (QList<int>{0, 1, 3}));

        // The grid's own methods still take record and field. Record 1, field 0 therefore lies at
        // view row 0, column 1.
        grid.setCurrentCell(1, 0);
        QCOMPARE(grid.currentIndex().row(), 0);
        QCOMPARE(grid.currentIndex().column(), 1);
        QTest::keyClick(&grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(grid.cellEditor());
        QVERIFY(editor);
        editor->setText(QStringLiteral("X1"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        // Read from the source model, which is never turned: the text typed in the turned view
        // must reach record 1, field 0.
        QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("X1"));
        QVERIFY(grid.commitEdits());

        grid.setTransposed(false);
        // Turned back, the grid has its two rows again. The width of field 1 and the hidden field
        // 2 have come through both turns.
        QCOMPARE(grid.model()->rowCount(), 2);
        QCOMPARE(grid.columnWidthTwips(1), 3000);
        QVERIFY(grid.isColumnHidden(2));
    }

    void excelExportWritesWhatTheGridShows()
    {
        QList<QUrl> opened;
        // Catches the finished file instead of having it opened in another program. The handler
        // answers true, as if the opening had worked.
        DesktopService::installHandler([&](const QUrl& url) {
            opened << url;
            return true;
        });
        auto model = lines(2);
        DataGrid grid;
        grid.setSourceModel(model.get());
        setUpLines(grid);
        grid.horizontalHeader()->moveSection(3, 0);
        grid.setFieldHidden(1, true);

        QVERIFY(GridExport::toExcel(grid));
        // The handler holds a reference to the local list, so it is removed before the checks that
        // follow, each of which can leave the test early.
        DesktopService::removeHandler();
        QCOMPARE(opened.size(), 1);
        const XlsxReader::Rows rows = XlsxReader::readSheet(opened.first().toLocalFile());
        // The sheet follows the screen: the moved Valoare comes first and the hidden DENUMIRE is
        // left out. Numbers stay numbers and are read back as doubles, so the quantity of record 0
        // is 1.0.
        QCOMPARE(rows, (XlsxReader::Rows{{QStringLiteral("Valoare"), QStringLiteral("COD"), QStringLiteral("Cantitate")},
                                         {0.0, QStringLiteral("C0"), 1.0},
                                         {2.5, QStringLiteral("C1"), 2.0}}));
        QFile::remove(opened.first().toLocalFile());
    }

    void rowColours()
    {
        auto model = lines(5);
        DataGrid grid;
        grid.setSourceModel(model.get());
        setUpLines(grid);
        GridColumn value = grid.column(3);
        value.backColor = 0x0000FF00; // green cells
        grid.setColumn(3, value);
        grid.setColours({0x00E0E0E0, 0x00C0FFFF, 0x00800000, 0x00FFFFFF, true});
        // A record without a colour of its own returns nothing, and the ordinary rules then apply
        // to it.
        grid.events().rowStyle = [](int row) -> std::optional<GridRowStyle> {
            if (row == 3)
                return GridRowStyle{0x000000FF, 0x00FFFFFF};
            return std::nullopt;
        };
        showGrid(grid);
        grid.setCurrentCell(2, 0);

        const QImage image = grid.viewport()->grab().toImage();
        auto colourAt = [&](int row, int column) {
            const QRect cell = grid.visualRect(grid.viewIndex(row, column));
            // One pixel in from the left edge lies before the text, which starts two pixels in, so
            // the background alone is read.
            return image.pixelColor(cell.left() + 1, cell.center().y());
        };
        // The rows show which colour wins. Even and odd records take the first and second colour.
        // The current record 2 takes the third, even over the green column. The row style of
        // record 3 replaces the odd colour, and the column's green replaces the even colour in
        // record 4.
        QCOMPARE(colourAt(0, 0), vbColor(0x00E0E0E0));
        QCOMPARE(colourAt(1, 0), vbColor(0x00C0FFFF));
        QCOMPARE(colourAt(2, 0), vbColor(0x00800000));
        QCOMPARE(colourAt(2, 3), vbColor(0x00800000));
        QCOMPARE(colourAt(3, 0), vbColor(0x000000FF));
        QCOMPARE(colourAt(4, 3), vbColor(0x0000FF00));

        grid.setAlternatingRowColours(false);
        const QImage plain = grid.viewport()->grab().toImage();
        const QRect cell = grid.visualRect(grid.viewIndex(1, 0));
        QCOMPARE(plain.pixelColor(cell.left() + 1, cell.center().y()), grid.palette().color(QPalette::Base));
    }

    // A cell's text is drawn as the plain elided drawing of the text would draw it: whole
    // when it fits (at either alignment), cut with an ellipsis when it does not, on one line
    // when it holds a line break.
    void cellTextIsDrawnWholeOrCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        // The cell's room: "exact" leaves the text's own width, "short" a pixel less; else 1500 twips.
        QTest::addColumn<QString>("room");
        QTest::addColumn<bool>("bold");
        QTest::newRow("fits, left") << QStringLiteral("Articol") << int(Qt::AlignLeft) << QString() << false;
        QTest::newRow("fits, right") << QStringLiteral("12.345,60") << int(Qt::AlignRight) << QString() << false;
        QTest::newRow("fits, centred") << QStringLiteral("Ştiinţă") << int(Qt::AlignHCenter) << QString() << false;
        QTest::newRow("too wide") << QStringLiteral("Reactoare nucleare si masini electrice de tot felul")
                                  << int(Qt::AlignLeft) << QString() << false;
        QTest::newRow("too wide, right") << QStringLiteral("Reactoare nucleare si masini electrice de tot felul")
                                         << int(Qt::AlignRight) << QString() << false;
        QTest::newRow("too wide, centred, diacritics")
            << QStringLiteral("Maşini şi aparate electrice, părţi ale acestora; ţesături") << int(Qt::AlignHCenter) << QString() << false;
        QTest::newRow("too wide, no spaces") << QStringLiteral("0123456789012345678901234567890123456789012")
                                             << int(Qt::AlignRight) << QString() << false;
        QTest::newRow("line break") << QStringLiteral("Doua\nrânduri") << int(Qt::AlignLeft) << QString() << false;
        QTest::newRow("too wide, a word written right to left")
            << QStringLiteral("Articol \u05E9\u05DC\u05D5\u05DD si alte cuvinte de tot felul") << int(Qt::AlignLeft) << QString() << false;
        QTest::newRow("number, right") << QStringLiteral("1047293") << int(Qt::AlignRight) << QString() << false;
        QTest::newRow("amount, right, bold") << QStringLiteral("-12.345,67") << int(Qt::AlignRight) << QString() << true;
        QTest::newRow("code, left") << QStringLiteral("5100 / 2026") << int(Qt::AlignLeft) << QString() << false;
        QTest::newRow("date, centred") << QStringLiteral("31.12.2026") << int(Qt::AlignHCenter) << QString() << false;
        QTest::newRow("diacritics, bold") << QStringLiteral("Ţară, ăîâşţ ŞŢ") << int(Qt::AlignLeft) << QString() << true;
        QTest::newRow("fits exactly, right") << QStringLiteral("84714900") << int(Qt::AlignRight)
                                             << QStringLiteral("exact") << false;
        QTest::newRow("fits exactly, centred") << QStringLiteral("Cod 5100") << int(Qt::AlignHCenter)
                                               << QStringLiteral("exact") << false;
        QTest::newRow("a pixel short, left") << QStringLiteral("84714900") << int(Qt::AlignLeft)
                                             << QStringLiteral("short") << false;
        QTest::newRow("a pixel short, right, bold") << QStringLiteral("12.345,60") << int(Qt::AlignRight)
                                                    << QStringLiteral("short") << true;
        QTest::newRow("kerned pairs") << QStringLiteral("AVATAR Tw Ty") << int(Qt::AlignLeft) << QString() << false;
        QTest::newRow("trailing space, right") << QStringLiteral("Articol  ") << int(Qt::AlignRight) << QString() << false;
        QTest::newRow("written right to left") << QStringLiteral("\u05E9\u05DC\u05D5\u05DD") << int(Qt::AlignRight)
                                               << QString() << false;
    }
    void cellTextIsDrawnWholeOrCut()
    {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(QString, room);
        QFETCH(bool, bold);
        QStandardItemModel model(2, 1);
        model.setData(model.index(0, 0), text);
        // A second record is needed to hold the current cell, so that the first is drawn without
        // highlight or focus.
        model.setData(model.index(1, 0), QStringLiteral("x"));
        DataGrid grid;
        grid.setSourceModel(&model);
        QFont font = grid.font();
        font.setBold(bold);
        grid.setFont(font);
        GridColumn column;
        column.widthTwips = 1500;
        column.alignment = Qt::Alignment::fromInt(alignment);
        grid.setColumn(0, column);
        showGrid(grid);
        // The text's room is the cell less the grid's line and two pixels each side.
        const int advance = qCeil(QFontMetricsF(grid.font()).horizontalAdvance(text));
        if (room == QLatin1String("exact"))
            grid.setColumnWidth(0, advance + 5);
        if (room == QLatin1String("short"))
            grid.setColumnWidth(0, advance + 4);
        grid.setCurrentCell(1, 0); // the cell drawn is neither current nor focused

        QString oneLine = text;
        oneLine.replace(u'\n', u' ');
        const QRect textRect = QRect(0, 0, grid.columnWidth(0) - 1, grid.rowHeight(0) - 1).adjusted(2, 0, -2, 0);
        const QString shown = QFontMetrics(grid.font()).elidedText(oneLine, Qt::ElideRight, textRect.width());
        // Makes sure that each row tests what its name says before any pixels are compared: only
        // texts of more than 40 characters and the short ones are cut. The comparison uses the
        // text with its line break replaced, so a break alone does not count as a cut.
        QCOMPARE(shown != oneLine, text.size() > 40 || room == QLatin1String("short"));
        QCOMPARE(drawnCell(grid, 0, 0), cellAsQtDrawsIt(grid, 0, 0, text, alignment));
    }

    // A cell drawn again after its value, its column's width or the grid's font changed shows
    // the text as it is now, not a layout kept from before.
    void cellTextFollowsValueWidthAndFont()
    {
        const QString longer = QStringLiteral("Reactoare nucleare si masini electrice de tot felul");
        const QString other = QStringLiteral("Reactoare nucleare si aparate de tot felul, altele");
        QStandardItemModel model(3, 1);
        model.setData(model.index(0, 0), longer);
        model.setData(model.index(1, 0), QStringLiteral("x"));
        // The same text as in record 0, at the same width and in the same font. When record 0
        // changes later, this one must still show the old text.
        model.setData(model.index(2, 0), longer);
        DataGrid grid;
        grid.setSourceModel(&model);
        GridColumn column;
        column.widthTwips = 1500;
        grid.setColumn(0, column);
        showGrid(grid);
        grid.setCurrentCell(1, 0);
        const int left = int(Qt::AlignLeft);
        QCOMPARE(drawnCell(grid, 0, 0), cellAsQtDrawsIt(grid, 0, 0, longer, left));

        model.setData(model.index(0, 0), other);
        QCOMPARE(drawnCell(grid, 0, 0), cellAsQtDrawsIt(grid, 0, 0, other, left));
        QCOMPARE(drawnCell(grid, 2, 0), cellAsQtDrawsIt(grid, 2, 0, longer, left));

        // The column grows from 100 to 160 pixels. The texts are unchanged, so only the new width
        // can move the place where they are cut.
        grid.setColumnWidthTwips(0, 2400);
        QCOMPARE(drawnCell(grid, 0, 0), cellAsQtDrawsIt(grid, 0, 0, other, left));
        QCOMPARE(drawnCell(grid, 2, 0), cellAsQtDrawsIt(grid, 2, 0, longer, left));

        QFont font = grid.font();
        font.setPointSize(font.pointSize() + 3);
        // Size and weight are changed one after the other and each is followed by a drawing, so a
        // layout kept after either change would show.
        grid.setFont(font);
        QCOMPARE(drawnCell(grid, 0, 0), cellAsQtDrawsIt(grid, 0, 0, other, left));
        font.setBold(true);
        grid.setFont(font);
        QCOMPARE(drawnCell(grid, 2, 0), cellAsQtDrawsIt(grid, 2, 0, longer, left));
    }

    // The grid draws its lines where and as a plain table view draws them: over a full or a
    // partly shown grid, scrolled, with hidden rows and columns, moved columns, right to left,
    // turned (headings at the side) and over only a part of the view.
    void gridLinesAreDrawnAsTheTableDrawsThem_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("full") << QString();
        QTest::newRow("fewer rows and columns than room") << QStringLiteral("few");
        QTest::newRow("scrolled") << QStringLiteral("scrolled");
        QTest::newRow("hidden and moved") << QStringLiteral("hidden");
        QTest::newRow("right to left") << QStringLiteral("rtl");
        QTest::newRow("right to left, few") << QStringLiteral("rtl few");
        QTest::newRow("turned") << QStringLiteral("turned");
        QTest::newRow("a part painted") << QStringLiteral("part");
    }
    void gridLinesAreDrawnAsTheTableDrawsThem()
    {
        QFETCH(QString, state);
        // Found anywhere in the name, so it holds for the plain and for the right-to-left case.
        // Three rows and two columns leave empty room in the view, where no lines may run on.
        const bool few = state.contains(QLatin1String("few"));
        QStandardItemModel model(few ? 3 : 60, few ? 2 : 8);
        DataGrid grid;
        grid.setSourceModel(&model);
        grid.setAlternatingRowColours(false);
        if (state.startsWith(QLatin1String("rtl")))
            grid.setLayoutDirection(Qt::RightToLeft);
        if (state == QLatin1String("turned"))
            grid.setTransposed(true);
        showGrid(grid);
        // A current cell would be painted differently by the two views and hide what the lines do.
        grid.selectionModel()->clearCurrentIndex();
        for (int column = 0; column < grid.horizontalHeader()->count(); ++column)
            grid.setColumnWidth(column, 50 + 13 * column);
        if (state == QLatin1String("hidden")) {
            grid.setRowHidden(2, true);
            grid.setColumnHidden(1, true);
            grid.horizontalHeader()->moveSection(4, 0);
        }
        if (state == QLatin1String("scrolled") || state == QLatin1String("turned")) {
            // The bars may stop short of these values when there is less to scroll. The plain
            // table later takes the values the bars ended with.
            grid.verticalScrollBar()->setValue(5);
            grid.horizontalScrollBar()->setValue(37);
        }

        // A plain table view of the same model, sections, size, scroll and headings.
        QTableView table;
        table.setModel(grid.model());
        table.setLayoutDirection(grid.layoutDirection());
        table.setPalette(grid.palette());
        table.setFont(grid.font());
        table.setHorizontalScrollMode(grid.horizontalScrollMode());
        table.setVerticalScrollMode(grid.verticalScrollMode());
        for (QHeaderView* header : {table.horizontalHeader(), table.verticalHeader()}) {
            const QHeaderView* own = header->orientation() == Qt::Horizontal ? grid.horizontalHeader()
                                                                              : grid.verticalHeader();
            header->setVisible(!own->isHidden());
            // The smallest size must not raise a copied one. A hidden section reports a size of 0.
            header->setMinimumSectionSize(0);
            for (int section = 0; section < own->count(); ++section) {
                header->resizeSection(section, own->sectionSize(section));
                header->setSectionHidden(section, own->isSectionHidden(section));
            }
            for (int visual = 0; visual < own->count(); ++visual)
                header->moveSection(header->visualIndex(own->logicalIndex(visual)), visual);
            // The grid's headings may be sized by rules of its own. Fixing the same size leaves
            // both viewports equally large, which is checked before the images are compared.
            header->setFixedSize(own->size());
        }
        table.resize(grid.size());
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QCOMPARE(table.viewport()->size(), grid.viewport()->size());
        table.verticalScrollBar()->setValue(grid.verticalScrollBar()->value());
        table.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->value());

        // The part starts and ends inside cells instead of at their edges, so lines must be right
        // when only a piece of the view is repainted.
        const QRect part = state == QLatin1String("part") ? QRect(33, 41, 120, 95) : grid.viewport()->rect();
        const auto drawn = [&](QTableView& view) {
            return view.viewport()->grab(part).toImage().convertToFormat(QImage::Format_RGB32);
        };
        const QImage expected = drawn(table);
        const QColor base = grid.palette().color(QPalette::Base);
        // Two empty images would also be equal. At least one pixel of the reference must differ
        // from the background, or the comparison would prove nothing.
        bool lines = false;
        for (int y = 0; y < expected.height() && !lines; ++y)
            for (int x = 0; x < expected.width() && !lines; ++x)
                lines = expected.pixelColor(x, y) != base;
        QVERIFY(lines);
        QCOMPARE(drawn(grid), expected);
    }

    // The grid's vertical bar, drawn over the groove's kept picture, looks exactly as the bar
    // paints itself, and the picture follows the bar's size, state and colours.
    void scrollBarIsDrawnAsItDrawsItself_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("state");
        // Tells whether the bar is expected to be drawn from the kept picture. Otherwise it has to
        // paint itself.
        QTest::addColumn<bool>("kept");
        QTest::newRow("at the top") << 300 << 0 << QString() << true;
        QTest::newRow("in the middle") << 300 << 500 << QString() << true;
        QTest::newRow("at the end") << 300 << 1000 << QString() << true;
        // The limit lies between 95 and 96 pixels of height: this bar is drawn from the picture
        // and the short one below paints itself.
        QTest::newRow("just tall enough") << 96 << 1000 << QString() << true;
        QTest::newRow("tall") << 900 << 300 << QString() << true;
        // A value of -1 stands for a bar with nothing to scroll: its range becomes 0 to 0 and its
        // value 0.
        QTest::newRow("no range") << 300 << -1 << QString() << true;
        QTest::newRow("disabled") << 300 << 500 << QStringLiteral("disabled") << true;
        QTest::newRow("inverted") << 300 << 200 << QStringLiteral("inverted") << true;
        QTest::newRow("right to left") << 300 << 200 << QStringLiteral("rtl") << true;
        QTest::newRow("own colours") << 300 << 700 << QStringLiteral("palette") << true;
        QTest::newRow("translucent colours") << 300 << 700 << QStringLiteral("translucent") << false;
        QTest::newRow("short") << 95 << 500 << QString() << false;
        QTest::newRow("pointed at") << 300 << 500 << QStringLiteral("pointed") << false;
        QTest::newRow("held") << 300 << 500 << QStringLiteral("held") << false;
    }
    void scrollBarIsDrawnAsItDrawsItself()
    {
        QFETCH(int, height);
        QFETCH(int, value);
        QFETCH(QString, state);
        QFETCH(bool, kept);
        // Counts the paints the bar does itself.
        struct CountingBar : QScrollBar {
            int ownPaints = 0;
            CountingBar() : QScrollBar(Qt::Vertical) {}
            void paintEvent(QPaintEvent* event) override
            {
                // An event filter that handles the paint event keeps it from arriving here. The
                // count therefore stays at 0 while the picture is used.
                ++ownPaints;
                QScrollBar::paintEvent(event);
            }
        };
        CountingBar bar;
        bar.setRange(0, value < 0 ? 0 : 1000);
        bar.setPageStep(40);
        bar.setValue(qMax(0, value));
        bar.setEnabled(state != QLatin1String("disabled"));
        bar.setInvertedAppearance(state == QLatin1String("inverted"));
        if (state == QLatin1String("rtl"))
            bar.setLayoutDirection(Qt::RightToLeft);
        if (state == QLatin1String("palette") || state == QLatin1String("translucent")) {
            QPalette palette = bar.palette();
            // The half transparent button colour is the only difference between the two cases, so
            // it alone decides whether the picture is used.
            palette.setColor(QPalette::Button, QColor(0, 128, 192, state == QLatin1String("palette") ? 255 : 128));
            palette.setColor(QPalette::Window, QColor(255, 255, 160));
            bar.setPalette(palette);
        }
        bar.resize(bar.sizeHint().width(), height);
        bar.move(400, 400); // away from the pointer
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        const QPoint middle(bar.width() / 2, height / 2);
        if (state == QLatin1String("pointed"))
            QTest::mouseMove(&bar, middle);
        if (state == QLatin1String("held"))
            QTest::mousePress(&bar, Qt::LeftButton, {}, middle);

        const QPalette palette0 = bar.palette();
        GridScrollBarPaint::install(&bar);
        auto* keeping = bar.findChild<GridScrollBarPaint*>();
        QVERIFY(keeping);
        // The bar has painted itself since it was shown, so the count starts again just before the
        // first grab.
        bar.ownPaints = 0;
        const QImage drawn = bar.grab().toImage();
        QCOMPARE(bar.ownPaints, kept ? 0 : 1);
        // The kept picture follows a change of value, size, colours and state.
        bar.setValue(bar.maximum() - bar.value());
        // Seven more pixels change the groove. The short bar grows from 95 to 102 and so passes
        // the limit of 96.
        bar.resize(bar.width(), height + 7);
        const QImage moved = bar.grab().toImage();
        QPalette colours = bar.palette();
        // The colours of an enabled bar only, so that enabling or disabling changes the groove.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            colours.setColor(group, QPalette::Button, QColor(200, 60, 60, state == QLatin1String("translucent") ? 128 : 255));
        bar.setPalette(colours);
        const QImage recoloured = bar.grab().toImage();
        bar.setEnabled(!bar.isEnabled());
        const QImage toggled = bar.grab().toImage();

        // From here the bar paints itself, and the same states are gone through backwards:
        // toggled, recoloured, moved and first drawn. Each must match the image taken with the
        // filter in place. A picture that had not followed one of the changes would differ here.
        bar.removeEventFilter(keeping);
        QCOMPARE(bar.grab().toImage(), toggled);
        bar.setEnabled(!bar.isEnabled());
        QCOMPARE(bar.grab().toImage(), recoloured);
        // The empty palette first takes back the colours set on the bar, and the palette from
        // before the installation then brings the earlier look.
        bar.setPalette(QPalette());
        bar.setPalette(palette0);
        QCOMPARE(bar.grab().toImage(), moved);
        bar.resize(bar.width(), height);
        bar.setValue(bar.maximum() - bar.value());
        QCOMPARE(bar.grab().toImage(), drawn);
        if (state == QLatin1String("held"))
            QTest::mouseRelease(&bar, Qt::LeftButton, {}, middle);
    }

    void gridKeepsItsBarsGroove()
    {
        DataGrid grid;
        // Holds for a grid with no model that was never shown, so the bar gets its painter while
        // the grid is being built.
        QVERIFY(grid.verticalScrollBar()->findChild<GridScrollBarPaint*>());
    }

    void frozenColumnsStayAtTheLeft()
    {
        auto model = lines(30);
        DataGrid grid;
        grid.setSourceModel(model.get());
        setUpLines(grid);
        // 9000 twips are 600 pixels, as wide as the whole grid. Field 3 can then only come into
        // view by scrolling sideways.
        grid.setColumnWidthTwips(1, 9000);
        grid.setFrozenColumnCount(1);
        showGrid(grid);
        auto* frozen = grid.findChild<GridFrozenView*>();
        QVERIFY(frozen);
        QVERIFY(frozen->isVisible());
        // The frozen view lies over the grid and shows only the frozen fields; the others are
        // hidden in it. Its width must equal that of the column it covers.
        QVERIFY(!frozen->isColumnHidden(0));
        QVERIFY(frozen->isColumnHidden(1));
        QCOMPARE(frozen->frozenWidth(), grid.columnWidth(0));

        grid.setCurrentCell(20, 3);
        QVERIFY(grid.horizontalScrollBar()->value() > 0);
        // Both views must scroll up and down together, or the frozen cells would stand beside
        // other records.
        QCOMPARE(frozen->verticalScrollBar()->value(), grid.verticalScrollBar()->value());
        const QRect cell = grid.visualRect(grid.viewIndex(20, 3));
        // Scrolling has to bring the current cell clear of the frozen part, since a cell under it
        // would count as visible but could not be seen.
        QVERIFY(cell.left() >= frozen->frozenWidth());

        const QRect frozenCell = frozen->visualRect(frozen->model()->index(21, 0));
        // A click in the frozen view has to move the current cell of the grid itself, here to
        // record 21 and back to field 0.
        QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, frozenCell.center());
        QCOMPARE(grid.currentRecord(), 21);
        QCOMPARE(grid.currentField(), 0);
    }
};

QTEST_MAIN(TestDataGridView)
#include "tst_datagridview.moc"
