/*
 * Runs grids over record sets on real tables and checks that current rows stay in step and that a
 * refused write ends in a single message. A record set is wrapped in a model and the model is
 * bound to a grid; each refers to the one before it, so they are declared in that order and
 * destroyed in reverse. Two scenarios are free functions that receive the test server from their
 * slot. The message log is switched on only once the tables are filled, so it covers the grid's
 * work and not the set-up.
 */
#include "support/TestServer.h"

#include "database/RecordSet.h"
#include "widgets/DataGrid.h"
#include "widgets/GridBinding.h"
#include "widgets/MessageBox.h"
#include "widgets/RecordSetModel.h"

#include <QDate>
#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::TestServer;
using namespace tarvix::ui;

// A grid bound to a record set shows a write that the database refuses as its data error,
// in the common database's words.
namespace {

// Two invoices of a day, the second with three lines.
void createInvoices(const Database& db)
{
    // Nr in GB_Linii refers to GB_Facturi, so the invoices have to be inserted before their lines.
    db.execScript(QStringLiteral(R"(
CREATE TABLE GB_Facturi (Nr INTEGER NOT NULL PRIMARY KEY, Client CI_TEXT);
CREATE TABLE GB_Linii (Id ID_KEY, Nr INTEGER NOT NULL REFERENCES GB_Facturi (Nr), Pozitia INTEGER NOT NULL);
)"));
    for (int nr : {1, 2})
        db.exec(QStringLiteral("INSERT INTO GB_Facturi (Nr, Client) VALUES (?, ?)"), {nr, QStringLiteral("C%1").arg(nr)});
    // Each pair is (Nr, Pozitia); Id is left for the database to fill. Invoice 1 gets one line and
    // invoice 2 gets three, so the number of lines shown is enough to tell which invoice is
    // current.
    for (const QVariantList& line : {QVariantList{1, 1}, QVariantList{2, 1}, QVariantList{2, 2}, QVariantList{2, 3}})
        db.exec(QStringLiteral("INSERT INTO GB_Linii (Nr, Pozitia) VALUES (?, ?)"), line);
}

// The grid's current row and the record set's current row follow each other.
void currentRowsFollowEachOtherOn(TestServer& ts)
{
    Database db = ts.createCommon();
    createInvoices(db);
    MessageBox::installScript();
    RecordSetOptions h;
    h.sql = QStringLiteral("SELECT Nr, Client FROM GB_Facturi ORDER BY Nr");
    h.table = QStringLiteral("GB_Facturi");
    h.keyColumns = {QStringLiteral("Nr")};
    auto header = RecordSet::open(db, h);
    RecordSetOptions l;
    l.sql = QStringLiteral("SELECT Id, Nr, Pozitia FROM GB_Linii");
    // The query has no order of its own. This one puts Pozitia 3 in the third row, which a later
    // check relies on.
    l.orderBy = {{QStringLiteral("Pozitia"), false}};
    l.table = QStringLiteral("GB_Linii");
    l.keyColumns = {QStringLiteral("Id")};
    // The lines are tied to the header's current row through Nr on both sides. The header is
    // passed as a plain pointer, so it must outlive the lines; being declared first, it is
    // destroyed after them.
    auto lines = RecordSet::openLines(db, l, header.get(), {QStringLiteral("Nr")}, {QStringLiteral("Nr")});
    RecordSetModel headerModel(header.get()), linesModel(lines.get());
    DataGrid headerGrid, linesGrid;
    // The callback captures the database handle by value, so it does not depend on the local
    // variable.
    BindGridToRecordSet(headerGrid, headerModel, [db] { return db; });
    BindGridToRecordSet(linesGrid, linesModel, [db] { return db; });
    for (DataGrid* grid : {&headerGrid, &linesGrid}) {
        grid->resize(400, 200);
        grid->show();
    }
    // The click below is aimed by the cell's rectangle, so the window has to be on screen and laid
    // out first.
    QVERIFY(QTest::qWaitForWindowExposed(&headerGrid));
    // Nothing has been selected yet: the header starts on its first row, invoice 1, which has one
    // line.
    QCOMPARE(linesGrid.recordCount(), 1);

    const QModelIndex second = headerGrid.viewIndex(1, 1);
    // Item views take mouse events on their viewport, and visualRect() gives viewport coordinates,
    // so the two fit without conversion.
    QTest::mouseClick(headerGrid.viewport(), Qt::LeftButton, {}, headerGrid.visualRect(second).center());
    QCOMPARE(headerGrid.currentRecord(), 1);
    QCOMPARE(header->position(), 1);
    // One click has passed through the whole chain: the header grid moved, its record set
    // followed, and the lines were replaced by the three of invoice 2.
    QCOMPARE(linesGrid.recordCount(), 3);
    QCOMPARE(linesGrid.cellValue(2, 2).toInt(), 3);

    // The record set moved by code moves the grid, and the lines with it.
    QVERIFY(header->findFirst([](const RecordSetRecord& r) { return r.value(QStringLiteral("Nr")).toInt() == 1; }));
    // This is the opposite direction: no grid was touched, yet the header grid goes back to row 0
    // and the lines shrink from three to one.
    QCOMPARE(headerGrid.currentRecord(), 0);
    QCOMPARE(linesGrid.recordCount(), 1);
    // The condition accepts any record, so the search stops at the first line.
    QVERIFY(lines->findFirst([](const RecordSetRecord&) { return true; }));
    QCOMPARE(linesGrid.currentRecord(), 0);
    QVERIFY(MessageBox::log().isEmpty());
    MessageBox::removeScript();
}

// The header set is opened with no rows, so a new line has no invoice to belong to. The refusal
// must come when the first value is set, not at a later commit, and must leave no half-made row
// behind.
void lineWithoutHeaderRefusedInRomanianOn(TestServer& ts)
{
    Database db = ts.createCommon();
    createInvoices(db);
    RecordSetOptions h;
    // The invoices are numbered 1 and 2, so this condition matches none of them and the header has
    // no current row.
    h.sql = QStringLiteral("SELECT Nr, Client FROM GB_Facturi WHERE Nr > 5");
    h.table = QStringLiteral("GB_Facturi");
    h.keyColumns = {QStringLiteral("Nr")};
    auto header = RecordSet::open(db, h);
    RecordSetOptions l;
    l.sql = QStringLiteral("SELECT Id, Nr, Pozitia FROM GB_Linii");
    l.table = QStringLiteral("GB_Linii");
    l.keyColumns = {QStringLiteral("Id")};
    auto lines = RecordSet::openLines(db, l, header.get(), {QStringLiteral("Nr")}, {QStringLiteral("Nr")});
    RecordSetModel linesModel(lines.get());
    DataGrid linesGrid;
    BindGridToRecordSet(linesGrid, linesModel, [db] { return db; });
    // With no lines to show, row 0 is the empty row for new records, and the value set below would
    // start one.
    linesGrid.setAllowAddNew(true);
    MessageBox::installScript();
    // Column 2 is Pozitia and 1 is a valid value for it, so the missing header is the only reason
    // to refuse.
    QVERIFY(!linesGrid.setCellValue(0, 2, 1));
    QCOMPARE(MessageBox::log().size(), 1);
    QVERIFY2(MessageBox::log().first().text.contains(QStringLiteral("Salvati intai antetul, apoi liniile.")),
             qPrintable(MessageBox::log().first().text));
    QCOMPARE(lines->rowCount(), 0);
    MessageBox::removeScript();
}

} // namespace

class TestGridBinding : public QObject {
    Q_OBJECT

private slots:
    void refusedWriteShowsCommonText_data() { test::addEngineRows(); }
    // The new value is accepted into the row and refused only by commitEdits(), when the database
    // sees it. The same number, 2601, is expected whichever engine runs, so the text cannot simply
    // repeat the engine's own error code. The stored name is then read by a direct query, because
    // the grid could still be showing the pending one.
    void refusedWriteShowsCommonText()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        TARVIX_DB({
            Database db = ts.createCommon();
            const QString insert = QStringLiteral("INSERT INTO Firme (Cod_Fiscal, Nume_Firma, DataBaseName) VALUES (?, ?, ?)");
            db.exec(insert, {QStringLiteral("RO1"), QStringLiteral("Alfa"), QStringLiteral("Alfa_Data")});
            db.exec(insert, {QStringLiteral("RO2"), QStringLiteral("Beta"), QStringLiteral("Beta_Data")});
            RecordSetOptions o;
            o.sql = QStringLiteral("SELECT Cod_Fiscal, Nume_Firma, DataBaseName FROM Firme ORDER BY Cod_Fiscal");
            o.table = QStringLiteral("Firme");
            o.keyColumns = {QStringLiteral("Cod_Fiscal")};
            auto rs = RecordSet::open(db, o);
            RecordSetModel model(rs.get());
            DataGrid grid;
            BindGridToRecordSet(grid, model, [db] { return db; });
            MessageBox::installScript();

            // Beta's database name made equal to Alfa's, in another case: the unique column refuses.
            grid.setCurrentCell(1, 2);
            QVERIFY(grid.setCellValue(1, 2, QStringLiteral("ALFA_DATA")));
            QVERIFY(!grid.commitEdits());
            QCOMPARE(MessageBox::log().size(), 1);
            const auto shown = MessageBox::log().first();
            QCOMPARE(shown.title, QStringLiteral("EROARE"));
            QVERIFY2(shown.text.startsWith(QStringLiteral("Eroare nr: 2601\r\nDescriere Eroare: Valoarea introdusa exista deja")),
                     qPrintable(shown.text));
            QCOMPARE(db.scalar(QStringLiteral("SELECT DataBaseName FROM Firme WHERE Cod_Fiscal = 'RO2'")).toString(),
                     QStringLiteral("Beta_Data"));
            MessageBox::removeScript();
        });
    }

    // The grid's current row and the record set's current row follow each other: lines
    // follow the header row the user clicks, and a find moves the grid.
    void currentRowsFollowEachOther_data() { test::addEngineRows(); }
    void currentRowsFollowEachOther()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        // The server belongs to the slot and is passed by reference, so it outlives the databases,
        // record sets and grids made inside. A failed check in the helper returns only from the
        // helper, so nothing else should follow this call.
        TARVIX_DB(currentRowsFollowEachOtherOn(ts));
    }

    // A new line under no stored header row is refused in the user's language.
    void lineWithoutHeaderRefusedInRomanian_data() { test::addEngineRows(); }
    void lineWithoutHeaderRefusedInRomanian()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        TARVIX_DB(lineWithoutHeaderRefusedInRomanianOn(ts));
    }
};

QTEST_MAIN(TestGridBinding)
#include "tst_gridbinding.moc"
