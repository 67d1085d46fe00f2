/*
 * Checks a lines record set that is tied to a header record set by a two-column key. Rows for a
 * few small invoices are created first, then both sets are opened, and the tests move or edit the
 * header and look at what the lines show, sum up and store. Each test runs with the lines loaded
 * whole and with the lines paged, and expects the same results from both.
 */
#include "support/TestServer.h"

#include "database/RecordSet.h"
#include "database/RecordSetDataError.h"
#include "core/Decimal.h"

#include <QDate>
#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::TestServer;

namespace {

// Invoices and their lines: two invoices with lines, one without.
void createInvoices(const Database& db)
{
    // An invoice is identified by Nr and Data together, so a line needs both to find its header.
    // Pozitia is NOT NULL, which newLinesTakeTheHeaderKey relies on to have a line refused; Suma
    // and Client may be Null.
    db.execScript(QStringLiteral(R"(
CREATE TABLE RS_Facturi (
    Nr      INTEGER NOT NULL,
    Data    DATE NOT NULL,
    Client  CI_TEXT,
    PRIMARY KEY (Nr, Data)
);
CREATE TABLE RS_Linii (
    Id       ID_KEY,
    Nr       INTEGER NOT NULL,
    Data     DATE NOT NULL,
    Pozitia  INTEGER NOT NULL,
    Suma     NUMERIC(19,6),
    FOREIGN KEY (Nr, Data) REFERENCES RS_Facturi (Nr, Data)
);
)"));
    // openInvoices selects its headers by this same date, so the two must change together.
    const QDate day(2024, 3, 1);
    for (int nr : {1, 2, 3})
        db.exec(QStringLiteral("INSERT INTO RS_Facturi (Nr, Data, Client) VALUES (?, ?, ?)"), {nr, day, QStringLiteral("C%1").arg(nr)});
    const QString line = QStringLiteral("INSERT INTO RS_Linii (Nr, Data, Pozitia, Suma) VALUES (?, ?, ?, ?)");
    // Position 2 goes in before position 1, so reading 1, 2 back shows the sort by Pozitia and not
    // the order of insertion. The amounts 0.2 and 0.1 do not add up to exactly 0.3 as doubles,
    // which makes the exact Decimal comparison meaningful.
    db.exec(line, {1, day, 2, 0.2});
    db.exec(line, {1, day, 1, 0.1});
    db.exec(line, {2, day, 1, 100});
    // A Null amount between 100 and 5.5: the sum expected for invoice 2 is 105.5.
    db.exec(line, {2, day, 2, QVariant()});
    db.exec(line, {2, day, 3, 5.5});
    // Another day's invoice 1 must not mix in.
    db.exec(QStringLiteral("INSERT INTO RS_Facturi (Nr, Data, Client) VALUES (?, ?, ?)"), {1, day.addDays(1), QStringLiteral("D1")});
    // If lines were matched by Nr alone, invoice 1 would show three lines and a sum of 7.3 instead
    // of 0.3.
    db.exec(line, {1, day.addDays(1), 1, 7});
}

// The lines set is opened with a plain pointer to the header set. Members are destroyed in reverse
// order, so the lines go before the header they refer to; keep header declared first. Moving an
// Invoice leaves that pointer valid, since the sets themselves stay where they are.
struct Invoice {
    std::unique_ptr<RecordSet> header;
    std::unique_ptr<RecordSet> lines;
};

Invoice openInvoices(const Database& db, bool paged)
{
    RecordSetOptions h;
    // The date leaves out the next day's invoice 1, and the order puts invoices 1, 2 and 3 at
    // positions 0, 1 and 2, which the tests use as fixed positions.
    h.sql = QStringLiteral("SELECT Nr, Data, Client FROM RS_Facturi WHERE Data = ? ORDER BY Nr");
    h.params = {QDate(2024, 3, 1)};
    h.table = QStringLiteral("RS_Facturi");
    h.keyColumns = {QStringLiteral("Nr"), QStringLiteral("Data")};
    Invoice invoice;
    invoice.header = RecordSet::open(db, h);

    RecordSetOptions l;
    // There is no condition on the invoice here: the link to the header passed to openLines picks
    // the lines.
    l.sql = QStringLiteral("SELECT Id, Nr, Data, Pozitia, Suma FROM RS_Linii");
    l.orderBy = {{QStringLiteral("Pozitia"), false}};
    l.table = QStringLiteral("RS_Linii");
    l.keyColumns = {QStringLiteral("Id")};
    l.lockedColumns = {QStringLiteral("Nr"), QStringLiteral("Data")};
    if (paged) {
        // Invoice 1 has two lines, over this limit of one, so the set opens paged. With pages of
        // two, the three lines of invoice 2 need a second page.
        l.wholeLoadLimit = 1;
        l.pageSize = 2;
    }
    invoice.lines = RecordSet::openLines(db, l, invoice.header.get(), {QStringLiteral("Nr"), QStringLiteral("Data")},
                                         {QStringLiteral("Nr"), QStringLiteral("Data")});
    return invoice;
}

// Lists the Pozitia values by row index in the set's own order, so one comparison checks both
// which lines are shown and how they are sorted.
QList<int> positions(const RecordSet& lines)
{
    QList<int> out;
    for (int i = 0; i < lines.rowCount(); ++i)
        out << lines.value(i, lines.columnIndex(QStringLiteral("Pozitia"))).toInt();
    return out;
}

} // namespace

class TestRecordSetLines : public QObject {
    Q_OBJECT

private slots:
    void linesFollowTheHeader_data() { addRows(); }
    // Walks the header from invoice 1 past the last one and back. The reset counter is connected
    // after opening, so it counts only what the header's move causes: one reset for one move.
    void linesFollowTheHeader()
    {
        TARVIX_ENGINE();
        QFETCH(bool, paged);
        TestServer ts(engine);
        TARVIX_DB({
            Database db = ts.createCommon();
            createInvoices(db);
            Invoice inv = openInvoices(db, paged);
            QCOMPARE(inv.lines->isPaged(), paged);
            QCOMPARE(positions(*inv.lines), (QList<int>{1, 2}));
            QVERIFY(inv.lines->sum(QStringLiteral("Suma")) == Decimal(3) / Decimal(10)); // exactly 0.3

            int resets = 0;
            connect(inv.lines.get(), &RecordSet::wasReset, this, [&resets] { ++resets; });
            QVERIFY(inv.header->moveNext());
            QCOMPARE(resets, 1);
            QCOMPARE(positions(*inv.lines), (QList<int>{1, 2, 3}));
            QCOMPARE(inv.lines->sum(QStringLiteral("Suma")).toString(1), QStringLiteral("105.5")); // the Null adds nothing

            QVERIFY(inv.header->moveNext()); // an invoice without lines
            QCOMPARE(inv.lines->rowCount(), 0);
            QVERIFY(inv.lines->sum(QStringLiteral("Suma")).isZero());
            QVERIFY(inv.header->moveNext()); // after the last invoice: no lines, and none can be added
            QCOMPARE(inv.lines->rowCount(), 0);
            QVERIFY_THROWS_EXCEPTION(std::logic_error, inv.lines->addNew());
            QVERIFY(inv.header->moveFirst());
            QCOMPARE(positions(*inv.lines), (QList<int>{1, 2}));
        });
    }

    void newLinesTakeTheHeaderKey_data() { addRows(); }
    // Follows a pending line through both outcomes of a header move. The first line is complete
    // and gets stored; the second has no Pozitia, so the move throws and the line stays in edit
    // until cancelUpdate, after which the header can move again.
    void newLinesTakeTheHeaderKey()
    {
        TARVIX_ENGINE();
        QFETCH(bool, paged);
        TestServer ts(engine);
        TARVIX_DB({
            Database db = ts.createCommon();
            createInvoices(db);
            Invoice inv = openInvoices(db, paged);
            QVERIFY(inv.header->moveTo(2)); // invoice 3, no lines yet
            QVERIFY(inv.lines->addNew());
            QCOMPARE(inv.lines->value(QStringLiteral("Nr")).toInt(), 3);
            QCOMPARE(inv.lines->value(QStringLiteral("Data")).toDate(), QDate(2024, 3, 1));
            QVERIFY(inv.lines->setValue(QStringLiteral("Pozitia"), 1));
            QVERIFY(inv.lines->setValue(QStringLiteral("Suma"), QStringLiteral("12.345")));
            QCOMPARE(inv.lines->sum(QStringLiteral("Suma")).toString(3), QStringLiteral("12.345")); // pending counts

            // Moving the header writes the pending line first.
            QVERIFY(inv.header->movePrevious());
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM RS_Linii WHERE Nr = ? AND Data = ?"),
                               {3, QDate(2024, 3, 1)}).toInt(), 1);
            QVERIFY(inv.header->moveNext());
            QCOMPARE(positions(*inv.lines), (QList<int>{1}));
            QCOMPARE(inv.lines->sum(QStringLiteral("Suma")).toString(3), QStringLiteral("12.345"));

            // A line the table refuses (no position) keeps the header where it is.
            QVERIFY(inv.lines->addNew());
            QVERIFY_THROWS_EXCEPTION(RecordSetDataError, inv.header->movePrevious());
            QCOMPARE(inv.header->position(), 2);
            QVERIFY(inv.lines->isEditing());
            inv.lines->cancelUpdate();
            QVERIFY(inv.header->movePrevious());
            QCOMPARE(positions(*inv.lines), (QList<int>{1, 2, 3}));
        });
    }

    void newHeaderGetsLinesAfterItIsStored_data() { addRows(); }
    // The header row must be stored before its lines, because the foreign key needs invoice 4 to
    // exist. No move is made between the header's update and the line's addNew: the new invoice is
    // already the current row, and the line takes Nr 4 from it.
    void newHeaderGetsLinesAfterItIsStored()
    {
        TARVIX_ENGINE();
        QFETCH(bool, paged);
        TestServer ts(engine);
        TARVIX_DB({
            Database db = ts.createCommon();
            createInvoices(db);
            Invoice inv = openInvoices(db, paged);
            QVERIFY(inv.header->addNew());
            QCOMPARE(inv.lines->rowCount(), 0);
            QVERIFY(inv.header->setValue(QStringLiteral("Nr"), 4));
            QVERIFY(inv.header->setValue(QStringLiteral("Data"), QDate(2024, 3, 1)));
            QVERIFY(inv.header->update());
            QVERIFY(inv.lines->addNew());
            QCOMPARE(inv.lines->value(QStringLiteral("Nr")).toInt(), 4);
            QVERIFY(inv.lines->setValue(QStringLiteral("Pozitia"), 1));
            QVERIFY(inv.lines->update());
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM RS_Linii WHERE Nr = 4")).toInt(), 1);
        });
    }

private:
    // Shared by the three _data slots: two engines times two ways of loading give four runs of
    // each test. It is a plain private method, not a slot, so Qt Test does not run it as a test.
    // The column name "paged" must match the variable named in QFETCH.
    static void addRows()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("paged");
        for (Engine e : {Engine::Sqlite, Engine::Postgres})
            for (bool paged : {false, true})
                QTest::addRow("%s/%s", qPrintable(TestServer::engineName(e)), paged ? "paged lines" : "lines whole")
                    << e << paged;
    }
};

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestRecordSetLines)
#include "tst_recordsetlines.moc"
