/*
 * Tests RecordSetModel, the item model laid over a database RecordSet, on the engines that the
 * data functions list. Most tests seed the report catalogue, open a record set on it and put the
 * model over that. An edit made with setData stays pending in the record set until submit, or a
 * move to another row, writes it, and revert drops it. Checks therefore look at two places, the
 * model for what the user would see and the table itself for what was really stored.
 */
#include "support/ReportCatalogueRows.h"
#include "support/TestServer.h"

#include "database/RecordSet.h"
#include "database/RecordSetDataError.h"
#include "widgets/RecordSetModel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::TestServer;
using tarvix::ui::RecordSetModel;

namespace {

// Three catalogue reports, one without a description.
void fillReports(const Database& db)
{
    // Emptied first, because the tests rely on exactly three reports with the ids 1 to 3, both for
    // row counts and for COUNT(*).
    test::clearReportCatalogue(db);
    const QString insert = QStringLiteral("INSERT INTO Reports (REP_ID, REP_NAME, REP_DESC) VALUES (?, ?, ?)");
    db.exec(insert, {1, QStringLiteral("Intrari"), QStringLiteral("Lista intrarilor")});
    // An invalid QVariant stores Null in REP_DESC; this is the row used to check how Null is
    // shown.
    db.exec(insert, {2, QStringLiteral("Iesiri"), QVariant()});
    db.exec(insert, {3, QStringLiteral("Stocuri"), QStringLiteral("Stoc pe coduri")});
}

// Opens the reports for editing, which takes both the table to write to and the key that
// identifies a row. Ordering by REP_ID fixes the positions the tests count on: model row 0 is
// report 1, row 1 is report 2 and so on. REP_DESC is locked, so its cells are not editable even
// though the set is. The caller owns the record set and must keep it alive while a model uses it.
std::unique_ptr<RecordSet> openReports(const Database& db)
{
    RecordSetOptions o;
    o.sql = QStringLiteral("SELECT REP_ID, REP_NAME, REP_DESC FROM Reports ORDER BY REP_ID");
    o.table = QStringLiteral("Reports");
    o.keyColumns = {QStringLiteral("REP_ID")};
    o.lockedColumns = {QStringLiteral("REP_DESC")};
    return RecordSet::open(db, o);
}

// Asks the database directly, past the model and the record set, so a pending edit does not show
// here. A missing report and an empty name both come back as an empty string, which is why the
// check after a deletion tests the scalar's validity instead.
QString nameOf(const Database& db, int id)
{
    return db.scalar(QStringLiteral("SELECT REP_NAME FROM Reports WHERE REP_ID = ?"), {id}).toString();
}

} // namespace

class TestRecordSetModel : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls the function ending in _data first and then runs the test once for each row it
    // added, here one run per engine.
    void showsTheRecordSet_data() { test::addEngineRows(); }
    void showsTheRecordSet()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        // The model tester watches the model's signals and turns a broken model rule into a test
        // failure. Sorting by name in ascending order brings Iesiri from row 1 to row 0 without
        // the model being told separately. The second record set names no table or key, so its
        // cells refuse edits. Destroying it while the model still points to it must leave an empty
        // model, not a dangling one.
        TARVIX_DB({
            Database db = ts.createCommon();
            fillReports(db);
            auto rs = openReports(db);
            RecordSetModel model(rs.get());
            QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
            QCOMPARE(model.rowCount(), 3);
            QCOMPARE(model.columnCount(), 3);
            QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("REP_NAME"));
            QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("REP_DESC"));
            QCOMPARE(model.index(2, 1).data().toString(), QStringLiteral("Stocuri"));
            QCOMPARE(model.index(2, 0).data(Qt::EditRole).toInt(), 3);
            QVERIFY(!model.index(1, 2).data().isValid()); // Null shows empty
            QVERIFY(model.index(1, 2).data(RecordSetModel::RawValueRole).isNull());
            QVERIFY(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
            QVERIFY(!(model.flags(model.index(0, 2)) & Qt::ItemIsEditable)); // locked

            // The model follows the record set's own changes of order.
            QVERIFY(rs->setSort({{QStringLiteral("REP_NAME"), false}}));
            QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("Iesiri"));

            // A read-only record set gives read-only cells.
            RecordSetOptions ro;
            ro.sql = QStringLiteral("SELECT REP_ID, REP_NAME FROM Reports");
            auto list = RecordSet::open(db, ro);
            model.setRecordSet(list.get());
            QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
            QVERIFY(!model.setData(model.index(0, 1), QStringLiteral("x")));
            list.reset();
            QCOMPARE(model.rowCount(), 0); // the record set went
        });
    }

    void editsGoThroughTheRecordSet_data() { test::addEngineRows(); }
    void editsGoThroughTheRecordSet()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        // The pending mark belongs to the row: column 1 is edited, yet column 0 reports it. Later,
        // report 1 is edited and then report 3; starting the second edit writes the first, so the
        // revert that follows can only undo report 3. The new row goes in at index 3, the end, and
        // is stored as report 10. Removing row 0 deletes report 1 and brings the count from 4 back
        // to 3.
        TARVIX_DB({
            Database db = ts.createCommon();
            fillReports(db);
            auto rs = openReports(db);
            RecordSetModel model(rs.get());
            QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
            QSignalSpy stored(&model, &RecordSetModel::rowStored);
            QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

            QVERIFY(model.setData(model.index(1, 1), QStringLiteral("Iesiri noi")));
            QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("Iesiri noi"));
            QCOMPARE(model.index(1, 1).data(RecordSetModel::OriginalValueRole).toString(), QStringLiteral("Iesiri"));
            QVERIFY(model.index(1, 0).data(RecordSetModel::PendingRole).toBool());
            QVERIFY(!changed.isEmpty());
            QCOMPARE(nameOf(db, 2), QStringLiteral("Iesiri")); // pending

            QVERIFY(model.submit());
            QCOMPARE(nameOf(db, 2), QStringLiteral("Iesiri noi"));
            QCOMPARE(stored.count(), 1);
            QCOMPARE(stored.at(0).at(1).value<RecordSetChange>(), RecordSetChange::Update);

            // Editing another row writes the one left; revert drops a pending edit.
            QVERIFY(model.setData(model.index(0, 1), QStringLiteral("Intrari noi")));
            QVERIFY(model.setData(model.index(2, 1), QStringLiteral("Stocuri noi")));
            QCOMPARE(nameOf(db, 1), QStringLiteral("Intrari noi"));
            model.revert();
            QCOMPARE(model.index(2, 1).data().toString(), QStringLiteral("Stocuri"));
            QCOMPARE(nameOf(db, 3), QStringLiteral("Stocuri"));

            // A new row typed at the end, then a row deleted.
            QVERIFY(model.insertRows(model.rowCount(), 1));
            QCOMPARE(model.rowCount(), 4);
            QVERIFY(model.flags(model.index(3, 0)) & Qt::ItemIsEditable);
            QVERIFY(model.setData(model.index(3, 0), 10));
            QVERIFY(model.setData(model.index(3, 1), QStringLiteral("Facturi")));
            QVERIFY(model.submit());
            QCOMPARE(nameOf(db, 10), QStringLiteral("Facturi"));
            QVERIFY(model.removeRows(0, 1));
            QCOMPARE(model.rowCount(), 3);
            QVERIFY(!db.scalar(QStringLiteral("SELECT REP_NAME FROM Reports WHERE REP_ID = 1")).isValid());
            QVERIFY(!model.insertRows(0, 1)); // rows are added at the end only
        });
    }

    void hooksCanRefuse_data() { test::addEngineRows(); }
    void hooksCanRefuse()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        // There are two gates: the cell hook decides whether a value enters the pending row, the
        // row hook whether that row reaches the table. "nu" stops at the first, so cellStored is
        // not emitted, while "da" passes it and is held by the second. Removing row 1 fails too,
        // because row 0 still has an edit that may not be stored. The hook holds allowRows by
        // reference, so setting it to true lets the same edit through without retyping.
        TARVIX_DB({
            Database db = ts.createCommon();
            fillReports(db);
            auto rs = openReports(db);
            RecordSetModel model(rs.get());
            QSignalSpy cells(&model, &RecordSetModel::cellStored);
            model.setBeforeCellStore([](const QModelIndex&, const QVariant& value) { return value.toString() != QStringLiteral("nu"); });
            bool allowRows = false;
            model.setBeforeRowStore([&allowRows](int, RecordSetChange) { return allowRows; });

            QVERIFY(!model.setData(model.index(0, 1), QStringLiteral("nu")));
            QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("Intrari"));
            QVERIFY(cells.isEmpty());

            QVERIFY(model.setData(model.index(0, 1), QStringLiteral("da")));
            QCOMPARE(cells.count(), 1);
            QVERIFY(!model.submit());
            QCOMPARE(nameOf(db, 1), QStringLiteral("Intrari"));
            QVERIFY(!model.removeRows(1, 1)); // the pending row stays; nothing deleted
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Reports")).toInt(), 3);
            allowRows = true;
            QVERIFY(model.submit());
            QCOMPARE(nameOf(db, 1), QStringLiteral("da"));
        });
    }

    void dataErrorsAreReported_data() { test::addEngineRows(); }
    void dataErrorsAreReported()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        // The spy is not cleared between steps, so the indexes 0, 1 and 2 also prove that each
        // failure reports exactly one error. Null in the name is accepted by the cell and refused
        // only on submit; the revert then drops it, so it can't disturb the next step. Text in the
        // numeric id is refused at once by setData. The duplicate id 2 is again found only on
        // submit, and the table still holds three rows.
        TARVIX_DB({
            Database db = ts.createCommon();
            fillReports(db);
            auto rs = openReports(db);
            RecordSetModel model(rs.get());
            QSignalSpy errors(&model, &RecordSetModel::dataError);

            QVERIFY(model.setData(model.index(0, 1), QVariant()));
            QVERIFY(!model.submit());
            QCOMPARE(errors.count(), 1);
            QCOMPARE(errors.at(0).at(0).toInt(), int(RecordSetDataError::NotNull));
            model.revert();

            QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("unu")));
            QCOMPARE(errors.at(1).at(0).toInt(), int(RecordSetDataError::WrongType));

            QVERIFY(model.insertRows(model.rowCount(), 1));
            QVERIFY(model.setData(model.index(3, 0), 2));
            QVERIFY(model.setData(model.index(3, 1), QStringLiteral("dublura")));
            QVERIFY(!model.submit());
            QCOMPARE(errors.at(2).at(0).toInt(), int(RecordSetDataError::UniqueKey));
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Reports")).toInt(), 3);
        });
    }

    void largeResultsAreReadAsTheViewScrolls_data() { test::addEngineRows(); }
    void largeResultsAreReadAsTheViewScrolls()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        // The query makes 20000 rows without needing a table, far above the whole-load limit of
        // 1000, so the set is read in pages of 100. The row count must be known before any row is
        // in memory. Ordered by Nr, model row r holds the number r + 1, so row 12345 shows R12346.
        // After jumps to distant rows, at most 4 * 100 = 400 rows may remain in memory. Waiting
        // for the window to be exposed lets the view ask for its visible rows first.
        TARVIX_DB({
            Database db = ts.createCommon();
            RecordSetOptions o;
            o.sql = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                                   "SELECT i AS Nr, 'R' || i AS Nume FROM n");
            o.orderBy.append(RecordSetSortKey(QStringLiteral("Nr"), false));
            o.wholeLoadLimit = 1000;
            o.pageSize = 100;
            o.cachedPages = 4;
            auto rs = RecordSet::open(db, o);
            RecordSetModel model(rs.get());
            QCOMPARE(model.rowCount(), 20000);
            QCOMPARE(rs->rowsInMemory(), 0);

            QTableView view;
            view.setModel(&model);
            view.resize(400, 300);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("R1"));
            QVERIFY(rs->rowsInMemory() <= 100); // only the page on screen

            view.scrollToBottom();
            QApplication::processEvents();
            QCOMPARE(model.index(19999, 0).data().toInt(), 20000);
            QCOMPARE(model.index(12345, 1).data().toString(), QStringLiteral("R12346"));
            QVERIFY(rs->rowsInMemory() <= 4 * 100);
        });
    }

    void linesModelFollowsTheHeader_data() { test::addEngineRows(); }
    void linesModelFollowsTheHeader()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        // Reports 1 and 3 get a line each and report 2 none, so walking the header shows one line,
        // then none, then one. Inserting at row 0 is allowed on report 2 because in an empty model
        // that is the end. The new line takes its REP_ID of 2 from the header, and moving the
        // header on stores it before the lines of report 3 are shown.
        TARVIX_DB({
            Database db = ts.createCommon();
            fillReports(db);
            db.exec(QStringLiteral("INSERT INTO REPORTS_SEL (REP_ID, REP_DESCRIPTION) VALUES (?, ?)"), {1, QStringLiteral("unu")});
            db.exec(QStringLiteral("INSERT INTO REPORTS_SEL (REP_ID, REP_DESCRIPTION) VALUES (?, ?)"), {3, QStringLiteral("trei")});
            auto header = openReports(db);
            RecordSetOptions l;
            l.sql = QStringLiteral("SELECT REP_ID, REP_DESCRIPTION FROM REPORTS_SEL");
            l.table = QStringLiteral("REPORTS_SEL");
            l.keyColumns = {QStringLiteral("REP_ID")};
            auto lines = RecordSet::openLines(db, l, header.get(), {QStringLiteral("REP_ID")}, {QStringLiteral("REP_ID")});
            RecordSetModel model(lines.get());
            QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
            QCOMPARE(model.rowCount(), 1);
            QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("REP_DESCRIPTION"));
            QVERIFY(header->moveNext());
            QCOMPARE(model.rowCount(), 0);
            QVERIFY(model.insertRows(0, 1));
            QCOMPARE(model.index(0, 0).data().toInt(), 2); // the header's key
            QVERIFY(model.setData(model.index(0, 1), QStringLiteral("doi")));
            QVERIFY(header->moveNext()); // writes the new line
            QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("trei"));
            QCOMPARE(db.scalar(QStringLiteral("SELECT REP_DESCRIPTION FROM REPORTS_SEL WHERE REP_ID = 2")).toString(),
                     QStringLiteral("doi"));
        });
    }
};

// Including widgets makes this macro create a QApplication, which the QTableView in the scrolling
// test needs.
QTEST_MAIN(TestRecordSetModel)
#include "tst_recordsetmodel.moc"
