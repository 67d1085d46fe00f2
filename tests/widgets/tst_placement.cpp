/*
 * Checks the helpers that place controls from design measures in twips, and the grid variant of
 * the field table. Single controls are converted and placed first, then a list and a button are
 * adjusted to extra room, and finally a whole table of fields is laid out, once by coordinates and
 * once in grid cells. Expected values are pixels, 15 twips each. The windows are never shown, so
 * the geometry read back is what the helpers set.
 */
#include "widgets/LayoutExtra.h"
#include "widgets/PlaceTwips.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace tarvix::ui;

class TestPlacement : public QObject {
    Q_OBJECT

private slots:
    // Each value converts on its own, 15 twips to the pixel, the rest dropped.
    void twipsRectConvertsEachValue_data()
    {
        QTest::addColumn<QList<int>>("design");
        QTest::addColumn<QRect>("pixels");
        QTest::newRow("whole pixels") << QList<int>{120, 480, 1695, 255} << QRect(8, 32, 113, 17);
        // 149 / 15 gives 9 and 14 / 15 gives 0: nothing is rounded up. Width and height are
        // converted separately from the left and top edges, so 29 and 16 both give 1.
        QTest::newRow("parts of a pixel") << QList<int>{149, 14, 29, 16} << QRect(9, 0, 1, 1);
        QTest::newRow("left of the window") << QList<int>{-240, 3120, 8055, 975} << QRect(-16, 208, 537, 65);
    }
    void twipsRectConvertsEachValue()
    {
        QFETCH(QList<int>, design);
        QFETCH(QRect, pixels);
        QCOMPARE(twipsRect(design.at(0), design.at(1), design.at(2), design.at(3)), pixels);
        QWidget window;
        QLabel* label = placeTwips(new QLabel(&window), design.at(0), design.at(1), design.at(2), design.at(3));
        QCOMPARE(label->geometry(), pixels);
    }

    void placeTwipsNamesTheControl()
    {
        QWidget window;
        QLabel* label = placeTwips(new QLabel(&window), QStringLiteral("Label4"), 6840, 0, 4815, 255);
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("Label4")), label);
        QCOMPARE(label->geometry(), QRect(456, 0, 321, 17));
    }

    // The list takes the extra room of a larger screen; the controls beyond it move by it.
    void layoutExtraGrowsTheListAndMovesTheRest_data()
    {
        QTest::addColumn<int>("along");
        QTest::addColumn<QRect>("grid");
        QTest::addColumn<QPoint>("button");
        const int vertical = Qt::Vertical;
        const int both = Qt::Vertical | Qt::Horizontal;
        // The extra room of 300 by 1500 twips is 20 by 100 pixels. Vertically the list grows from
        // 345 to 445 and the button moves from 504 to 604; their widths and left edges change only
        // when the horizontal flag is set too, as in the next row.
        QTest::newRow("height") << vertical << QRect(32, 16, 729, 445) << QPoint(24, 604);
        QTest::newRow("width and height") << both << QRect(32, 16, 749, 445) << QPoint(44, 604);
    }
    void layoutExtraGrowsTheListAndMovesTheRest()
    {
        QFETCH(int, along);
        QFETCH(QRect, grid);
        QFETCH(QPoint, button);
        QWidget window;
        QWidget* list = placeTwips(new QWidget(&window), 480, 240, 10935, 5175);
        QWidget* command = placeTwips(new QWidget(&window), 360, 7560, 1815, 375);
        const LayoutExtra extra{300, 1500};
        extra.grow(list, Qt::Orientations(along));
        extra.shift({command}, Qt::Orientations(along));
        QCOMPARE(list->geometry(), grid);
        QCOMPARE(command->pos(), button);
        QCOMPARE(command->size(), QSize(121, 25));
    }
    // A table of fields: each control in its column and row (the next row when none is given),
    // at its own width and offset or where the column's labels stand; a caption gives a named
    // label before the control, which it names.
    void placeFieldsLaysATableOut()
    {
        QWidget window;
        // Each column gives label left, label width, control left and control width. Then come the
        // top of the first row, the row step, the control height, the label's drop below the
        // control's top and the label height. Row 1 thus starts at 600 + 360 = 960 twips, or 64
        // pixels.
        const TwipsForm form{{{120, 2200, 2400, 2000}, {4800, 2300, 7200, 2000}}, 600, 360, 315, 45, 255};
        auto* currency = new QLineEdit(&window);
        auto* rate = new QLineEdit(&window);
        auto* regime = new QLineEdit(&window);
        auto* releases = new QCheckBox(QStringLiteral("Consuma DEBLOCARI"), &window);
        // The result has one entry per field, null where there is no caption, so its indexes match
        // the field list. A row of -1 means the one after the previous field's row.
        const QList<QLabel*> labels =
            placeFields(form, {{currency, "GEN_Combo_Moneda", "Moneda", QStringLiteral("Lbl_0"), 0, 0},
                               {rate, "GEN_TXT_Curs", "Curs de schimb", QStringLiteral("Lbl_1"), 0},
                               {regime, "OP_TXT_Regim", nullptr, {}, 1, 1, 950, 1050},
                               {releases, "OP_Check_Consum_Deblocari", nullptr, {}, 1, -1, 2200, 0, true}});
        QCOMPARE(currency->geometry(), QRect(160, 40, 133, 21));
        QCOMPARE(rate->geometry(), QRect(160, 64, 133, 21));
        // The offset is added to the column's control edge: (7200 + 1050) / 15 = 550. The field's
        // own width of 950 replaces the column's 2000.
        QCOMPARE(regime->geometry(), QRect(550, 64, 63, 21));
        // The last flag puts the check box at the label edge, 4800 / 15 = 320; following row 1 it
        // lands in row 2, (600 + 720) / 15 = 88.
        QCOMPARE(releases->geometry(), QRect(320, 88, 146, 21));
        QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("GEN_TXT_Curs")), rate);
        QCOMPARE(labels.size(), 4);
        QCOMPARE(labels.at(2), nullptr);
        QCOMPARE(labels.at(3), nullptr);
        QLabel* rateLabel = labels.at(1);
        QCOMPARE(rateLabel->objectName(), QStringLiteral("Lbl_1"));
        QCOMPARE(rateLabel->text(), QStringLiteral("Curs de schimb"));
        QCOMPARE(rateLabel->parentWidget(), &window);
        // The label sits 45 twips lower than its control: (960 + 45) / 15 = 67.
        QCOMPARE(rateLabel->geometry(), QRect(8, 67, 146, 17));
        QCOMPARE(rateLabel->buddy(), rate);
    }

    // The same table in a grid layout: the label in its row and column, the control in the next
    // column, or in the label's cell.
    void placeFieldsFillsGridCells()
    {
        QWidget window;
        auto* grid = new QGridLayout(&window);
        auto* place = new QLineEdit(&window);
        auto* condition = new QLineEdit(&window);
        auto* heading = new QLabel(QStringLiteral("Destinatar"), &window);
        // A field's column is the grid column of its label, and the control goes one further. The
        // place field therefore lands in grid column 2, next to the condition's control in column
        // 1, which is free for that because the place field has no caption. The heading takes its
        // label cell in row 6, the row after 5.
        const QList<QLabel*> labels =
            placeFields(grid, {{condition, "Cond_Livrare", "Cond livrare", {}, 0, 5},
                               {place, "Loc_Livrare", nullptr, {}, 1, 5},
                               {heading, nullptr, nullptr, {}, 0, -1, 0, 0, true}});
        QCOMPARE(grid->itemAtPosition(5, 0)->widget(), labels.at(0));
        QCOMPARE(labels.at(0)->buddy(), condition);
        QCOMPARE(grid->itemAtPosition(5, 1)->widget(), condition);
        QCOMPARE(grid->itemAtPosition(5, 2)->widget(), place);
        QCOMPARE(grid->itemAtPosition(6, 0)->widget(), heading);
        QCOMPARE(place->objectName(), QStringLiteral("Loc_Livrare"));
        QVERIFY(heading->objectName().isEmpty());
    }
};

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
