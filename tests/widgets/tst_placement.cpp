#include "widgets/LayoutExtra.h"
#include "widgets/PlaceTwips.h"

#include <QLabel>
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
};

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
