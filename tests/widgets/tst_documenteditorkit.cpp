#include "database/ResultSet.h"
#include "widgets/DataGrid.h"
#include "widgets/DocumentEditorLayout.h"
#include "widgets/DocumentLinesGrid.h"
#include "widgets/FormColumns.h"
#include "widgets/GridDropDown.h"
#include "widgets/LookupCombo.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ResultSetBinding.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace tarvix;
using namespace tarvix::ui;

// The pieces the two document editors share: the window's set-up, the header's columns of
// labelled controls, the lines grid's columns, footers and unit list.
class TestDocumentEditorKit : public QObject {
    Q_OBJECT

private slots:
    // Enter moves on in the window's own boxes and code lists but those left out; the room of
    // a larger screen goes to the lines grid, the message line moves down and widens by it.
    void editorSetUp()
    {
        QWidget window;
        window.resize(600, 400);
        auto* number = placeTwips(new QLineEdit(&window), QStringLiteral("Numar"), 120, 120, 1500, 285);
        auto* code = placeTwips(new LookupCombo(&window), QStringLiteral("Cod"), 120, 465, 1500, 285);
        auto* office = placeTwips(new LookupCombo(&window), QStringLiteral("Vama"), 120, 810, 1500, 285);
        auto* last = placeTwips(new QLineEdit(&window), QStringLiteral("Ultim"), 120, 1155, 1500, 285);
        auto* lines = placeTwips(new QWidget(&window), 120, 1800, 6000, 2000);
        auto* message = placeTwips(new QLabel(&window), 120, 3900, 6000, 255);
        code->setRows(db::ResultSet(QStringList{QStringLiteral("Cod")}));
        office->setRows(db::ResultSet(QStringList{QStringLiteral("Cod")}));
        setUpDocumentEditor(&window, LayoutExtra{1500, 750}, lines, message, {QStringLiteral("Vama")});

        QCOMPARE(lines->geometry(), QRect(twips(120), twips(1800), twips(6000) + 100, twips(2000) + 50));
        QCOMPARE(message->geometry(), QRect(twips(120), twips(3900) + 50, twips(6000) + 100, twips(255)));
        QCOMPARE(window.size(), QSize(700, 450));

        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        number->setFocus();
        QTest::keyClick(number, Qt::Key_Return);
        QTRY_COMPARE(window.focusWidget(), code);
        QTest::keyClick(code, Qt::Key_Return);
        QTRY_COMPARE(window.focusWidget(), office);
        QTest::keyClick(office, Qt::Key_Return); // left out: Enter stays in the box
        QCOMPARE(window.focusWidget(), office);
        last->setFocus();
        QCOMPARE(window.focusWidget(), last);
    }

    // Each column's controls stand right of its widest label (a check box among the labels
    // pushes nothing), at their offsets; the next column begins right of the widest of them, or
    // at its place in the design when that lies further right.
    void formColumns()
    {
        QWidget window;
        auto* shortLabel = new QLabel(QStringLiteral("Nr"), &window);
        auto* longLabel = new QLabel(QStringLiteral("Data documentului de intrare"), &window);
        auto* check = new QCheckBox(QStringLiteral("O casuta cu un text foarte foarte lung"), &window);
        auto* box = placeTwips(new QLineEdit(&window), 0, 120, 1500, 285);
        auto* beside = placeTwips(new QLineEdit(&window), 0, 120, 600, 285);
        auto* second = new QLabel(QStringLiteral("M"), &window);
        auto* secondBox = placeTwips(new QLineEdit(&window), 0, 120, 900, 285);
        auto* third = new QLabel(QStringLiteral("T"), &window);
        FormColumns columns(3);
        columns.addLabel(0, shortLabel);
        columns.addLabel(0, longLabel);
        columns.addLabel(0, check, false);
        columns.addControl(0, box);
        columns.addControl(0, beside, 1530);
        columns.addLabel(1, second);
        columns.addControl(1, secondBox);
        columns.addLabel(2, third);
        const int designs[] = {120, 0, 90000};
        columns.layOut(120, designs);

        QCOMPARE(shortLabel->x(), twips(120));
        QCOMPARE(box->x(), longLabel->geometry().right() + 5);
        QVERIFY(box->x() < check->geometry().right());
        QCOMPARE(beside->x(), box->x() + twips(1530));
        QCOMPARE(second->x(), qMax(beside->geometry().right(), check->geometry().right()) + 10);
        QCOMPARE(secondBox->x(), second->geometry().right() + 5);
        QCOMPARE(third->x(), twips(90000));
    }

    // Every column hidden and locked but those listed, which take their set-up and what the
    // window adds; footers in their column's format; the unit list's rows and fields. A grid of
    // fewer fields is left alone.
    void linesColumnsAndLists()
    {
        db::ResultSet rows(QStringList{"A", "B", "C", "D"});
        rows.appendRow({QStringLiteral("x"), 1, 2, QStringLiteral("y")});
        DataGrid grid;
        BindGridToResultSet(grid, rows);
        ResultSetDropDown units(&grid, {QStringLiteral("UM"), QString()}, {1100}, 1100, {1});
        const LinesGridColumn columns[] = {
            {1, "Cantitate", 1100, Qt::AlignRight, "##,##0.0000", false, 1},
            {3, "Denumire", 2000, Qt::AlignLeft, nullptr, true},
        };
        QVERIFY(!setUpLinesColumns(grid, 5, columns, nullptr));
        QVERIFY(setUpLinesColumns(grid, 4, columns, [&](const LinesGridColumn& c, GridColumn& column) {
            if (c.mark == 1)
                column.dropDown = units.list();
        }));
        QVERIFY(grid.column(0).hidden && grid.column(0).locked && grid.column(2).hidden);
        QCOMPARE(grid.caption(1), QStringLiteral("Cantitate"));
        QCOMPARE(grid.column(1).format, QStringLiteral("##,##0.0000"));
        QVERIFY(!grid.column(1).hidden && !grid.column(1).locked);
        QCOMPARE(grid.column(1).dropDown, units.list());
        QVERIFY(grid.column(3).hidden && !grid.column(3).locked && !grid.column(3).dropDown);

        setFooterTotals(grid, {{1, *Decimal::fromString(QStringLiteral("1234.5"))}});
        QCOMPARE(grid.footerText(1), QLocale().toString(1234.5, 'f', 4));

        db::ResultSet unitRows(QStringList{"UM", "Raport"});
        unitRows.appendRow({QStringLiteral("BUC"), 1});
        unitRows.appendRow({QStringLiteral("BAX"), 12});
        units.setRows(unitRows);
        QCOMPARE(units.findCode(QStringLiteral("bax")), 1);
        QCOMPARE(units.field(1, 1).toInt(), 12);
        QCOMPARE(units.list()->hiddenColumns, QSet<int>{1});
    }
};

QTEST_MAIN(TestDocumentEditorKit)
#include "tst_documenteditorkit.moc"
