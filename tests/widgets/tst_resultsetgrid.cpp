#include "database/ResultSet.h"
#include "widgets/DataGrid.h"
#include "widgets/ReadOnlyList.h"
#include "widgets/ResultSetBinding.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ResultSetModel.h"

#include <QDate>
#include <QHeaderView>
#include <QTest>

using namespace tarvix;
using namespace tarvix::ui;

namespace {

// Countries under mixed-case field names, with accents and a Null.
db::ResultSet countryRows()
{
    db::ResultSet rows(QStringList{QStringLiteral("Cod_Tara"), QStringLiteral("Denumire"), QStringLiteral("Curs")});
    rows.appendRow({QStringLiteral("AT"), QStringLiteral("Austria"), QStringLiteral("4.9750")});
    rows.appendRow({QStringLiteral("RO"), QStringLiteral("România"), QVariant(QMetaType::fromType<QString>())});
    rows.appendRow({QStringLiteral("ŢS"), QStringLiteral("Ţară de test"), QStringLiteral("1")});
    rows.appendRow({QStringLiteral("rs"), QStringLiteral("Serbia"), QStringLiteral("0.0420")});
    return rows;
}

void showGrid(DataGrid& grid)
{
    grid.resize(600, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
}

void typeKey(DataGrid& grid, const QString& key)
{
    QTest::sendKeyEvent(QTest::Click, &grid, Qt::Key_unknown, key, Qt::NoModifier);
}

} // namespace

class TestResultSetGrid : public QObject {
    Q_OBJECT

private slots:
    // The rows as the result holds them, under its field names, none of them editable.
    void gridShowsTheResultReadOnly()
    {
        DataGrid grid;
        ReadOnlyList(grid);
        BindGridToResultSet(grid, countryRows());
        QCOMPARE(grid.recordCount(), 4);
        QCOMPARE(grid.fieldCount(), 3);
        QCOMPARE(grid.caption(0), QStringLiteral("Cod_Tara"));
        QCOMPARE(grid.fieldName(1), QStringLiteral("Denumire"));
        QCOMPARE(grid.cellValue(1, 1).toString(), QStringLiteral("România"));
        QCOMPARE(grid.cellText(1, 2), QString());
        QVERIFY(!(grid.sourceModel()->flags(grid.sourceModel()->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(!grid.allowUpdate() && !grid.allowAddNew() && !grid.allowDelete());

        showGrid(grid);
        grid.setCurrentCell(0, 1);
        QTest::keyClick(&grid, Qt::Key_F2);
        QVERIFY(!grid.cellEditor());
        QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(grid.recordCount(), 4);
    }

    // New rows go into the grid's own model, which keeps the captions a window gave it.
    void newRowsReuseTheModel()
    {
        DataGrid grid;
        ResultSetModel* model = BindGridToResultSet(grid, countryRows());
        model->setHeaderData(0, Qt::Horizontal, QStringLiteral("Cod"));
        db::ResultSet fewer(countryRows().fields());
        fewer.appendRow({QStringLiteral("DE"), QStringLiteral("Germania"), QStringLiteral("4.9")});
        QCOMPARE(BindGridToResultSet(grid, fewer), model);
        QCOMPARE(grid.sourceModel(), model);
        QCOMPARE(grid.recordCount(), 1);
        QCOMPARE(grid.caption(0), QStringLiteral("Cod"));
        QCOMPARE(grid.caption(1), QStringLiteral("Denumire"));
        QCOMPARE(grid.cellValue(0, 1).toString(), QStringLiteral("Germania"));
    }

    // A list's date column at the width its window designs (1000 twips, as the registers of
    // open declarations give theirs) shows the whole date, a Null before it or not; a column of
    // codes keeps its width.
    void dateColumnShowsTheWholeDate_data()
    {
        QTest::addColumn<QVariant>("first");
        QTest::newRow("date first") << QVariant(QDate(2024, 4, 8));
        QTest::newRow("null first") << QVariant(QMetaType::fromType<QDate>());
    }
    void dateColumnShowsTheWholeDate()
    {
        QFETCH(QVariant, first);
        db::ResultSet rows(QStringList{QStringLiteral("DV_Numar"), QStringLiteral("DV_Data")});
        rows.appendRow({QStringLiteral("416"), first});
        rows.appendRow({QStringLiteral("417"), QDate(2026, 12, 28)});
        DataGrid grid;
        ReadOnlyList(grid);
        BindGridToResultSet(grid, rows);
        GridColumn number;
        number.caption = QStringLiteral("Nr");
        number.widthTwips = 1100;
        grid.setColumn(0, number);
        GridColumn date;
        date.caption = QStringLiteral("DV Data");
        date.widthTwips = 1000;
        grid.setColumn(1, date);
        showGrid(grid);
        const QString shown = grid.cellText(1, 1);
        QCOMPARE(shown, QStringLiteral("28.12.2026"));
        QVERIFY2(grid.fontMetrics().horizontalAdvance(shown) <= grid.columnWidth(1) - 4,
                 qPrintable(QStringLiteral("%1 px for the date").arg(grid.columnWidth(1))));
        QCOMPARE(grid.columnWidth(0), twips(1100));
    }

    // Typing in a read-only list finds the first row that begins with the text, ignoring
    // case; a list that ignores typing stays where it is.
    void typingFindsARowUnlessIgnored_data()
    {
        QTest::addColumn<bool>("finds");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("row");
        QTest::newRow("finds, mixed case") << true << QStringLiteral("R") << 1;
        QTest::newRow("finds, two letters") << true << QStringLiteral("rs") << 3;
        QTest::newRow("finds, accent") << true << QStringLiteral("ţ") << 2;
        QTest::newRow("ignored") << false << QStringLiteral("rs") << 0;
    }
    void typingFindsARowUnlessIgnored()
    {
        QFETCH(bool, finds);
        QFETCH(QString, keys);
        QFETCH(int, row);
        DataGrid grid;
        ReadOnlyList(grid, finds ? ListTyping::FindsRow : ListTyping::Ignored);
        BindGridToResultSet(grid, countryRows());
        showGrid(grid);
        grid.setCurrentCell(0, 0);
        for (const QChar key : keys)
            typeKey(grid, QString(key));
        QCOMPARE(grid.currentRecord(), row);
        QVERIFY(!grid.cellEditor());
    }
};

QTEST_MAIN(TestResultSetGrid)
#include "tst_resultsetgrid.moc"
