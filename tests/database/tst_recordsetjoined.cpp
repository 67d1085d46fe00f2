/*
 * Checks updates through a record set whose SELECT joins Reports with REPORTS_SEL, where each
 * table holds one of the two descriptions. One report is stored, then edited through setValue and
 * update, and after each step the tables are read again with a plain query. The steps build on one
 * another: every update starts from the values the one before it left.
 */
#include "support/TestServer.h"

#include "database/RecordSet.h"
#include "database/RecordSetDataError.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::TestServer;

namespace {

// The catalogue reports with their second description: REP_DESC is written to Reports,
// REP_DESCRIPTION to REPORTS_SEL.
RecordSetOptions descriptions()
{
    RecordSetOptions o;
    o.sql = QStringLiteral(
        "SELECT Reports.REP_ID, Reports.REP_NAME, Reports.REP_DESC, REPORTS_SEL.REP_DESCRIPTION "
        "FROM Reports INNER JOIN REPORTS_SEL ON Reports.REP_ID = REPORTS_SEL.REP_ID ORDER BY Reports.REP_ID");
    o.table = QStringLiteral("Reports");
    o.keyColumns = {QStringLiteral("REP_ID")};
    o.updatableColumns = {QStringLiteral("REP_DESC")};
    // The second table's row is found by REP_ID too. The SELECT reads that column from Reports
    // alone, which is enough since the join makes both ids equal.
    o.joinedTables = {{QStringLiteral("REPORTS_SEL"), {QStringLiteral("REP_ID")}, {QStringLiteral("REP_DESCRIPTION")}}};
    return o;
}

// Reads report 1 straight from the tables, so the comparisons see what is stored and not what the
// record set holds. The Reports text comes first, then the REPORTS_SEL text.
QStringList storedNames(const Database& db)
{
    const ResultSet rs = db.query(QStringLiteral("SELECT r.REP_DESC, s.REP_DESCRIPTION FROM Reports r "
                                                 "JOIN REPORTS_SEL s ON s.REP_ID = r.REP_ID WHERE r.REP_ID = 1"));
    return {rs.value(0, 0).toString(), rs.value(0, 1).toString()};
}

} // namespace

// A record set over a join writes each column to its own table, both in one transaction.
class TestRecordSetJoined : public QObject {
    Q_OBJECT

private slots:
    void writesEachColumnToItsTable_data() { test::addEngineRows(); }
    void writesEachColumnToItsTable()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        TARVIX_DB({
            const Database db = ts.createCommon();
            db.exec(QStringLiteral("INSERT INTO Reports (REP_ID, REP_NAME, REP_DESC) VALUES (1, 'Intrari', 'vechi')"));
            db.exec(QStringLiteral("INSERT INTO REPORTS_SEL (REP_ID, REP_DESCRIPTION) VALUES (1, 'vechi sel')"));
            auto records = RecordSet::open(db, descriptions());
            QVERIFY(records->setValue(QStringLiteral("REP_DESC"), QStringLiteral("nou")));
            QVERIFY(records->setValue(QStringLiteral("REP_DESCRIPTION"), QStringLiteral("nou sel")));
            QVERIFY(records->update());
            QCOMPARE(storedNames(db), (QStringList{"nou", "nou sel"}));

            // One column changed: only its table is written.
            QVERIFY(records->setValue(QStringLiteral("REP_DESCRIPTION"), QStringLiteral("doar sel")));
            QVERIFY(records->update());
            QCOMPARE(storedNames(db), (QStringList{"nou", "doar sel"}));

            // Another user changed the second table meanwhile: neither table is written.
            db.exec(QStringLiteral("UPDATE REPORTS_SEL SET REP_DESCRIPTION = 'altcineva' WHERE REP_ID = 1"));
            QVERIFY(records->setValue(QStringLiteral("REP_DESC"), QStringLiteral("pierdut")));
            QVERIFY(records->setValue(QStringLiteral("REP_DESCRIPTION"), QStringLiteral("pierdut sel")));
            try {
                // The set last wrote "doar sel" but the table now holds "altcineva", so this must
                // throw. The Reports row did not change meanwhile, so "pierdut" missing from it
                // afterwards shows that the refusal covers both tables.
                records->update();
                // Reached only if update returns normally; QFAIL then records the failure and
                // leaves the function.
                QFAIL("the changed row was written over");
            } catch (const RecordSetDataError& e) {
                QCOMPARE(e.number(), int(RecordSetDataError::RowChanged));
            }
            QCOMPARE(storedNames(db), (QStringList{"nou", "altcineva"}));
            records->cancelUpdate();

            // Such a set only changes its rows.
            QVERIFY_THROWS_EXCEPTION(std::logic_error, records->addNew());
            QVERIFY_THROWS_EXCEPTION(std::logic_error, records->deleteCurrent());
        });
    }
};

QTEST_MAIN(TestRecordSetJoined)
#include "tst_recordsetjoined.moc"
