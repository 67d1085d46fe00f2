#include "support/TestServer.h"
#include "support/Locales.h"
#include "support/RecordSetFixture.h"

#include "database/DbValue.h"
#include "database/RecordSet.h"
#include "database/TransactionGuard.h"
#include "widgets/DataGrid.h"
#include "widgets/GridBinding.h"
#include "widgets/MessageBox.h"
#include "widgets/RecordSetModel.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::TestServer;
using namespace tarvix::ui;

namespace {

using tarvix::test::kRomanian;

// A grid bound to the articles (six rows) with the empty bottom row for new ones.
struct ArticleGrid {
    std::unique_ptr<RecordSet> records;
    std::unique_ptr<RecordSetModel> model;
    DataGrid grid;

    ArticleGrid(const Database& db, const QStringList& locked = {})
    {
        RecordSetOptions o = test::articleOptions(false, true);
        o.lockedColumns = locked;
        records = RecordSet::open(db, o);
        model = std::make_unique<RecordSetModel>(records.get());
        BindGridToRecordSet(grid, *model, [db] { return db; });
        grid.setLocale(kRomanian);
        grid.setAllowAddNew(true);
        grid.resize(900, 300);
        grid.show();
    }
    int column(const QString& name) const { return records->columnIndex(name); }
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

// The articles, paged, in the order of their codes.
RecordSetOptions articlesByCode()
{
    RecordSetOptions o = test::articleOptions(true, true);
    o.sql = QStringLiteral("SELECT Id, Cod, Denumire, Grupa, Data_Intrare, Pret, Nota FROM RS_Articole ORDER BY Cod");
    o.orderBy = {{QStringLiteral("Cod"), false}};
    return o;
}

int articleCount(const Database& db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM RS_Articole")).toInt();
}

void addEngineAndTextRows(const char* columnName, const char* textName)
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>(columnName);
    QTest::addColumn<QString>(textName);
}

} // namespace

// The grid's editing rules over a real record set on a real table.
class TestGridRecordSet : public QObject {
    Q_OBJECT

private slots:
    void init() { MessageBox::installScript(); }
    void cleanup() { MessageBox::removeScript(); }

    // A first value of a new row that the record set refuses adds no row, now or later.
    void refusedFirstValueAddsNoRow_data()
    {
        addEngineAndTextRows("field", "text");
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QString name = TestServer::engineName(e);
            QTest::addRow("%s/fraction in integer", qPrintable(name)) << e << "Grupa" << "1,5";
            QTest::addRow("%s/text too long", qPrintable(name)) << e << "Nota" << "mult prea lung";
        }
    }
    void refusedFirstValueAddsNoRow()
    {
        TARVIX_ENGINE();
        QFETCH(QString, field);
        QFETCH(QString, text);
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            const Database& db = articles.db;
            ArticleGrid g(db);
            QVERIFY(g.type(6, g.column(field), text));
            QVERIFY(!g.grid.commitEdits());
            QCOMPARE(MessageBox::log().size(), 1);
            QCOMPARE(MessageBox::log().first().title, QStringLiteral("EROARE"));
            QCOMPARE(g.records->rowCount(), 6);
            QCOMPARE(g.grid.recordCount(), 6);
            QVERIFY(g.grid.isAddRow(6));
            QVERIFY(g.grid.cellEditor()); // the typed text stays for the user to mend
            QTest::keyClick(g.grid.cellEditor(), Qt::Key_Escape);
            QTest::keyClick(&g.grid, Qt::Key_Escape);

            // Editing another row writes that row only.
            QVERIFY(g.type(0, g.column(QStringLiteral("Denumire")), QStringLiteral("mere rosii")));
            QVERIFY(g.grid.commitEdits());
            QCOMPARE(articleCount(db), 6);
            QCOMPARE(db.scalar(QStringLiteral("SELECT Denumire FROM RS_Articole WHERE Id = 1")).toString(),
                     QStringLiteral("mere rosii"));
        });
    }

    // Esc, Esc after a value went into the new row gives the row up.
    void escEscDropsNewRow_data() { test::addEngineRows(); }
    void escEscDropsNewRow()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            const Database& db = articles.db;
            ArticleGrid g(db);
            QLineEdit* line = g.type(6, g.column(QStringLiteral("Cod")), QStringLiteral("Z01"));
            QVERIFY(line);
            QTest::keyClick(line, Qt::Key_Tab); // the value is stored, the row is added
            QCOMPARE(g.records->rowCount(), 7);
            QVERIFY(g.grid.isRowChanged());
            if (QWidget* editor = g.grid.cellEditor())
                QTest::keyClick(editor, Qt::Key_Escape);
            QTest::keyClick(&g.grid, Qt::Key_Escape);
            QCOMPARE(g.records->rowCount(), 6);
            QVERIFY(!g.records->isEditing());

            QVERIFY(g.type(1, g.column(QStringLiteral("Denumire")), QStringLiteral("pere")));
            QVERIFY(g.grid.commitEdits());
            QCOMPARE(articleCount(db), 6);
            QVERIFY(MessageBox::log().isEmpty());
        });
    }

    // A locked column, or one that is not written back, cannot be typed into on the new row.
    void newRowKeepsLockedColumns_data() { test::addEngineRows(); }
    void newRowKeepsLockedColumns()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            const Database& db = articles.db;
            ArticleGrid g(db, {QStringLiteral("Denumire")});
            QVERIFY(!(g.grid.model()->flags(g.grid.viewIndex(6, g.column(QStringLiteral("Denumire")))) & Qt::ItemIsEditable));
            QVERIFY(!g.grid.setCellValue(6, g.column(QStringLiteral("Denumire")), QStringLiteral("x")));
            QCOMPARE(g.records->rowCount(), 6);
            QVERIFY(g.type(6, g.column(QStringLiteral("Cod")), QStringLiteral("Z01")));
        });
    }

    // An empty number or date cell reads the user's notation by the column's declared type.
    void emptyCellReadsColumnType_data()
    {
        addEngineAndTextRows("field", "text");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("stored"); // as the table gives it back, in ISO or point notation
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QString name = TestServer::engineName(e);
            QTest::addRow("%s/decimal comma", qPrintable(name)) << e << "Pret" << "1,5" << 4 << "1.5";
            QTest::addRow("%s/grouped decimal", qPrintable(name)) << e << "Pret" << "1.234,25" << 4 << "1234.25";
            QTest::addRow("%s/dotted date", qPrintable(name)) << e << "Data_Intrare" << "15.01.2024" << 2 << "2024-01-15";
            QTest::addRow("%s/integer", qPrintable(name)) << e << "Grupa" << "3" << 5 << "3";
        }
    }
    void emptyCellReadsColumnType()
    {
        TARVIX_ENGINE();
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, id);
        QFETCH(QString, stored);
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            const Database& db = articles.db;
            ArticleGrid g(db);
            const int row = id - 1;
            QVERIFY(g.grid.cellValue(row, g.column(field)).isNull());
            QVERIFY(g.type(row, g.column(field), text));
            QVERIFY(g.grid.commitEdits());
            QVERIFY2(MessageBox::log().isEmpty(), qPrintable(MessageBox::log().value(0).text));
            const QVariant v =
                db.scalar(QStringLiteral("SELECT %1 FROM RS_Articole WHERE Id = ?").arg(field), {id});
            const QString got = field == QLatin1String("Data_Intrare") ? DbValue::toDate(v).toString(Qt::ISODate)
                                                                        : QString::number(v.toDouble(), 'g', 12);
            QCOMPARE(got, stored);
        });
    }

    // The footer total of a paged set covers every row, pending changes included, and
    // follows a change.
    void footerSumOfPagedSet_data() { test::addEngineRows(); }
    void footerSumOfPagedSet()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            const Database& db = articles.db;
            auto records = articles.open(true, true);
            QVERIFY(records->isPaged());
            RecordSetModel model(records.get());
            DataGrid grid;
            BindGridToRecordSet(grid, model, [db] { return db; });
            grid.setLocale(kRomanian);
            const int pret = records->columnIndex(QStringLiteral("Pret"));
            GridColumn setup = grid.column(pret);
            setup.footerSum = true;
            setup.format = QStringLiteral("##,##0.00");
            grid.setColumn(pret, setup);
            grid.setFooterVisible(true);
            QCOMPARE(grid.footerText(pret), QStringLiteral("1.234.581,87"));
            QVERIFY(grid.setCellValue(3, pret, 10));
            QCOMPARE(grid.footerText(pret), QStringLiteral("1.234.591,87"));
            QVERIFY(grid.commitEdits());
            QCOMPARE(grid.footerText(pret), QStringLiteral("1.234.591,87"));
        });
    }

    // A stored change that moves the row in a paged set's order (the set reads its rows
    // again) leaves the grid on that same row, where the record set is.
    void editThatReordersKeepsTheRow_data() { test::addEngineRows(); }
    void editThatReordersKeepsTheRow()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            const Database& db = articles.db;
            auto records = RecordSet::open(db, articlesByCode());
            QVERIFY(records->isPaged());
            RecordSetModel model(records.get());
            DataGrid grid;
            BindGridToRecordSet(grid, model, [db] { return db; });
            grid.resize(900, 300);
            grid.show();
            const int cod = records->columnIndex(QStringLiteral("Cod"));
            grid.setCurrentCell(0, cod);
            QVERIFY(grid.setCellValue(0, cod, QStringLiteral("Z99")));
            QVERIFY(grid.commitEdits());
            QCOMPARE(grid.currentRecord(), records->position());
            QCOMPARE(records->value(records->position(), cod).toString(), QStringLiteral("Z99"));
            QCOMPARE(records->position(), records->rowCount() - 1);
            QVERIFY(grid.currentIndex().isValid());
        });
    }

    // A chain that writes through the grid's record set and is rolled back leaves the grid
    // showing what the table holds, its footer total included.
    void rolledBackChainShowsStoredValues_data() { test::addEngineRows(); }
    void rolledBackChainShowsStoredValues()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            const Database& db = articles.db;
            ArticleGrid g(db);
            const int name = g.column(QStringLiteral("Denumire"));
            const int price = g.column(QStringLiteral("Pret"));
            GridColumn setup = g.grid.column(price);
            setup.footerSum = true;
            setup.format = QStringLiteral("##,##0.00");
            g.grid.setColumn(price, setup);
            g.grid.setFooterVisible(true);
            const QString total = g.grid.footerText(price);
            {
                TransactionGuard guard(db);
                QVERIFY(g.records->moveTo(1));
                QVERIFY(g.records->setValue(name, QStringLiteral("Mere coapte")));
                QVERIFY(g.records->setValue(price, 100));
                QVERIFY(g.records->update());
            }
            QCOMPARE(g.grid.cellText(1, name), QStringLiteral("Mere"));
            QCOMPARE(g.grid.footerText(price), total);
        });
    }

    // A new sort keeps the grid on the record set's row, selected, shown at the top of the list,
    // or, when it stands among the last rows, with the list full down to the last row; the
    // user then goes up to the first row and down to the last one through the rows of the new
    // order. The rows are read in pages, the codes have ties and Nulls.
    void newSortShowsTheRowAtTheTop_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<int>("place"); // where the row stands in the new order; negative: from the end
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QString name = TestServer::engineName(e);
            for (bool descending : {false, true}) {
                const char* way = descending ? "descending" : "ascending";
                QTest::addRow("%s/%s/first", qPrintable(name), way) << e << descending << 0;
                QTest::addRow("%s/%s/middle", qPrintable(name), way) << e << descending << 30;
                QTest::addRow("%s/%s/among the last", qPrintable(name), way) << e << descending << -3;
                QTest::addRow("%s/%s/last", qPrintable(name), way) << e << descending << -1;
            }
        }
    }
    void newSortShowsTheRowAtTheTop()
    {
        TARVIX_ENGINE();
        QFETCH(bool, descending);
        QFETCH(int, place);
        constexpr int rows = 60;
        TestServer ts(engine);
        TARVIX_DB({
            Database db = ts.createCommon();
            db.execScript(QStringLiteral("CREATE TABLE RS_Lista (Id INTEGER NOT NULL PRIMARY KEY, Cod CI_TEXT);"));
            for (int id = 1; id <= rows; ++id)
                db.exec(QStringLiteral("INSERT INTO RS_Lista (Id, Cod) VALUES (?, ?)"),
                        {id, id % 11 == 0 ? QVariant() : QVariant(QStringLiteral("k%1").arg(id * 7 % 13))});
            RecordSetOptions o;
            o.sql = QStringLiteral("SELECT Id, Cod FROM RS_Lista");
            o.orderBy = {{QStringLiteral("Id"), false}};
            const QList<RecordSetSortKey> sort{{QStringLiteral("Cod"), descending}};
            auto reference = RecordSet::open(db, o);
            QVERIFY(!reference->isPaged());
            QVERIFY(reference->setSort(sort));
            const QList<int> expected = test::idsOf(*reference);
            const int at = place >= 0 ? place : rows + place;
            const int id = expected.at(at);

            o.wholeLoadLimit = 1;
            o.pageSize = 8;
            o.cachedPages = 2;
            auto records = RecordSet::open(db, o);
            QVERIFY(records->isPaged());
            RecordSetModel model(records.get());
            DataGrid grid;
            BindGridToRecordSet(grid, model, [db] { return db; });
            grid.resize(400, 260);
            grid.show();
            const int idColumn = records->columnIndex(QStringLiteral("Id"));
            grid.setCurrentCell(id - 1, idColumn); // the user's row, then the list scrolled away from it
            grid.verticalScrollBar()->setValue(0);
            QCOMPARE(records->value(idColumn).toInt(), id);

            QVERIFY(records->setSort(sort));
            QCOMPARE(records->position(), at);
            QCOMPARE(grid.currentRecord(), at);
            QVERIFY(grid.selectionModel()->isSelected(grid.currentIndex()));
            const QRect shown = grid.viewport()->rect();
            const QRect row = grid.visualRect(grid.currentIndex());
            QVERIFY(shown.contains(row));
            if (grid.rowAt(0) != at) { // among the last rows: the list full down to the last one
                QVERIFY(grid.rowAt(0) < at);
                QCOMPARE(grid.verticalScrollBar()->value(), grid.verticalScrollBar()->maximum());
                QVERIFY(shown.contains(grid.visualRect(grid.viewIndex(rows - 1, idColumn))));
                QVERIFY(!shown.contains(grid.visualRect(grid.viewIndex(grid.rowAt(0) - 1, idColumn))));
            } else {
                QCOMPARE(row.top(), 0);
            }
            QCOMPARE(grid.cellValue(at, idColumn).toInt(), id);

            grid.setFocus();
            for (int p = at - 1; p >= 0; --p) {
                QTest::keyClick(&grid, Qt::Key_Up);
                QCOMPARE(grid.currentRecord(), p);
                QCOMPARE(grid.cellValue(p, idColumn).toInt(), expected.at(p));
                QCOMPARE(records->value(idColumn).toInt(), expected.at(p));
            }
            for (int p = 1; p < rows; ++p) {
                QTest::keyClick(&grid, Qt::Key_Down);
                QCOMPARE(grid.currentRecord(), p);
                QCOMPARE(grid.cellValue(p, idColumn).toInt(), expected.at(p));
            }
        });
    }
};

QTEST_MAIN(TestGridRecordSet)
#include "tst_gridrecordset.moc"
