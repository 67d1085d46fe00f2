#include "database/MakeUpdatableCopy.h"
#include "support/Locales.h"
#include "widgets/DataGrid.h"
#include "widgets/GridBinding.h"
#include "widgets/MessageBox.h"
#include "widgets/RecordSetModel.h"

#include <QDate>
#include <QLineEdit>
#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using namespace tarvix::ui;

namespace {

using tarvix::test::kRomanian;

// Deliveries offered for an invoice, as a procedure gives them.
ResultSet deliveries()
{
    ResultSet source(QStringList{QStringLiteral("Cod"), QStringLiteral("Cantitate"), QStringLiteral("Data")});
    source.appendRow({QStringLiteral("A1"), 2.5, QDate(2024, 1, 5)});
    source.appendRow({QStringLiteral("B2"), 4.0, QDate(2024, 2, 1)});
    return source;
}

// A grid bound to an updatable copy of the deliveries, as the windows bind it.
struct CopyGrid {
    ResultSet source = deliveries();
    std::unique_ptr<RecordSet> copy = MakeUpdatableCopy(source);
    RecordSetModel model{copy.get()};
    DataGrid grid;

    CopyGrid()
    {
        BindGridToRecordSet(grid, model, [] { return Database(); });
        grid.setLocale(kRomanian);
        grid.setAllowAddNew(true);
        grid.setAllowDelete(true);
        grid.resize(600, 200);
        grid.show();
    }
    // Types `text` into a cell's editor, as the user does.
    QLineEdit* type(int row, int column, const QString& text)
    {
        grid.setCurrentCell(row, column);
        grid.edit(grid.viewIndex(row, column));
        auto* line = qobject_cast<QLineEdit*>(grid.cellEditor());
        if (line)
            line->setText(text);
        return line;
    }
};

} // namespace

class TestUpdatableCopyGrid : public QObject {
    Q_OBJECT

private slots:
    void init() { MessageBox::installScript(); }
    void cleanup() { MessageBox::removeScript(); }

    // What the user types into the copy's grid is stored in the copy, in the column's type.
    void typedEditsChangeTheCopy_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("text") << 0 << "Z9" << QVariant(QStringLiteral("Z9"));
        QTest::newRow("decimal comma") << 1 << "1,75" << QVariant(1.75);
        QTest::newRow("dotted date") << 2 << "15.03.2024" << QVariant(QDate(2024, 3, 15));
    }
    void typedEditsChangeTheCopy()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QVariant, stored);
        CopyGrid g;
        QVERIFY(QTest::qWaitForWindowExposed(&g.grid));
        QVERIFY(g.grid.model()->flags(g.grid.viewIndex(1, column)) & Qt::ItemIsEditable);
        QLineEdit* line = g.type(1, column, text);
        QVERIFY(line);
        QTest::keyClick(line, Qt::Key_Return);
        QVERIFY(g.grid.commitEdits());
        QVERIFY2(MessageBox::log().isEmpty(), qPrintable(MessageBox::log().value(0).text));
        QVERIFY(!g.copy->isEditing());
        QCOMPARE(g.copy->value(1, column), stored);
        QCOMPARE(g.source.row(1), deliveries().row(1));
    }

    // A row typed into the grid's new row is added to the copy; Ctrl+Del deletes one from it.
    void rowsAddedAndDeletedInTheCopy()
    {
        CopyGrid g;
        QVERIFY(QTest::qWaitForWindowExposed(&g.grid));
        QLineEdit* line = g.type(2, 0, QStringLiteral("C3"));
        QVERIFY(line);
        QTest::keyClick(line, Qt::Key_Tab);
        QVERIFY(g.grid.commitEdits());
        QCOMPARE(g.copy->rowCount(), 3);
        QCOMPARE(g.copy->value(2, 0).toString(), QStringLiteral("C3"));

        g.grid.setCurrentCell(0, 0);
        QTest::keyClick(&g.grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(MessageBox::log().size(), 1); // the delete question, answered Yes
        QCOMPARE(g.copy->rowCount(), 2);
        QCOMPARE(g.grid.recordCount(), 2);
        QCOMPARE(g.copy->value(0, 0).toString(), QStringLiteral("B2"));
        QCOMPARE(g.source.rowCount(), 2);
        QCOMPARE(g.source.value(0, 0).toString(), QStringLiteral("A1"));
    }
};

QTEST_MAIN(TestUpdatableCopyGrid)
#include "tst_updatablecopygrid.moc"
