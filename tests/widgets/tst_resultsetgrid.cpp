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

    // A list's columns at the widths its window designs (as the registers of open declarations
    // give theirs) show the whole date (a Null before it or not) and the whole customs office and
    // tariff code; a column of names keeps its width, a name may be cut at its edge.
    void datesAndCodesShowWhole_data()
    {
        QTest::addColumn<QVariant>("first");
        QTest::newRow("date first") << QVariant(QDate(2024, 4, 8));
        QTest::newRow("null first") << QVariant(QMetaType::fromType<QDate>());
    }
    void datesAndCodesShowWhole()
    {
        QFETCH(QVariant, first);
        db::ResultSet rows(QStringList{QStringLiteral("DV_Data"), QStringLiteral("Cod_Vama"),
                                       QStringLiteral("Cod_Vamal"), QStringLiteral("Denumire")});
        rows.appendRow({first, QStringLiteral("RO1"), QStringLiteral("8517"), QStringLiteral("Telefon mobil")});
        rows.appendRow({QDate(2026, 12, 28), QStringLiteral("ROBV0300"), QStringLiteral("84713000000"),
                        QStringLiteral("Telecom Handel GmbH")});
        DataGrid grid;
        ReadOnlyList(grid);
        BindGridToResultSet(grid, rows);
        const QList<std::pair<QString, int>> designed = {{QStringLiteral("Data"), 1000},
                                                         {QStringLiteral("Vama"), 700},
                                                         {QStringLiteral("Cod"), 900},
                                                         {QStringLiteral("Nume"), 900}};
        for (int c = 0; c < designed.size(); ++c) {
            GridColumn column;
            column.caption = designed[c].first;
            column.widthTwips = designed[c].second;
            grid.setColumn(c, column);
        }
        showGrid(grid);
        QCOMPARE(grid.cellText(1, 0), QStringLiteral("28.12.2026"));
        for (int c = 0; c < 3; ++c) {
            const QString shown = grid.cellText(1, c);
            QVERIFY2(grid.fontMetrics().horizontalAdvance(shown) <= grid.columnWidth(c) - 4,
                     qPrintable(QStringLiteral("%1 in %2 px").arg(shown).arg(grid.columnWidth(c))));
        }
        QCOMPARE(grid.columnWidth(3), twips(900));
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
