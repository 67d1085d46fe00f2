/*
 * Checks when a record set reports its writes and which values it holds once a transaction has
 * ended. A test opens a set over the article fixture, edits it inside a TransactionGuard scope and
 * lets that scope end with or without commit(). A guard that goes out of scope uncommitted rolls
 * back, so the closing brace is itself a tested step and the checks after it depend on it. Results
 * are read both from the set and by a query of the table, because the two could disagree.
 */
#include "support/RecordSetFixture.h"

#include "database/RecordSet.h"
#include "database/TransactionGuard.h"

#include <QSignalSpy>
#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::TestServer;

namespace {

// Queries the table directly, so a set that kept a rolled-back value shows up as a difference. The
// tests call this after the guard's scope has ended, when the outcome of the transaction is
// settled.
QString storedName(const Database& db, int id)
{
    return db.scalar(QStringLiteral("SELECT Denumire FROM RS_Articole WHERE Id = ?"), {id}).toString();
}

// Changes the name of the article with id 2 (position 1) and writes it.
void renameSecond(RecordSet& records, const QString& name)
{
    // A failed QVERIFY returns from this helper only; the calling test carries on with its next
    // check.
    QVERIFY(records.moveTo(1));
    QVERIFY(records.setValue(QStringLiteral("Denumire"), name));
    QVERIFY(records.update());
}

// What a nested chain does with its savepoint and its transaction.
enum class Ending { InnerReleasedOuterRolledBack, InnerRolledBackOuterCommitted, InnerReleasedOuterCommitted };

} // namespace

// The macro specialises a Qt template in the global namespace, so it has to stay outside the
// unnamed namespace and ahead of the first addColumn or QFETCH that uses Ending.
Q_DECLARE_METATYPE(Ending)

// A record set written inside a transaction tells its views of stored rows only after the
// outermost commit, and goes back to the database's rows when the transaction rolls back.
class TestRecordSetCommit : public QObject {
    Q_OBJECT

private slots:
    void editSignalsOnceAfterCommit_data() { test::addEngineAndModeRows(); }
    // The spy's count runs 0, 1, 3. It is 0 inside the guard although the set already shows the
    // new name, 1 after the commit, with row 1 as the signal's argument, and 3 after the
    // setValue() and update() made with no transaction open, which together add two signals.
    void editSignalsOnceAfterCommit()
    {
        TARVIX_ENGINE();
        QFETCH(bool, paged);
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            const Database& db = articles.db;
            auto records = articles.open(paged, true);
            QSignalSpy changed(records.get(), &RecordSet::rowChanged);
            {
                TransactionGuard guard(db);
                renameSecond(*records, QStringLiteral("Mere coapte"));
                QCOMPARE(changed.count(), 0);
                QCOMPARE(records->value(QStringLiteral("Denumire")).toString(), QStringLiteral("Mere coapte"));
                guard.commit();
            }
            QCOMPARE(changed.count(), 1);
            QCOMPARE(changed.at(0).at(0).toInt(), 1);
            QCOMPARE(records->rowState(1), RecordSetRow::State::Stored);
            QCOMPARE(storedName(db, 2), QStringLiteral("Mere coapte"));

            // Outside a transaction a change is told at once, as before.
            QVERIFY(records->setValue(QStringLiteral("Denumire"), QStringLiteral("Mere")));
            QVERIFY(records->update());
            QCOMPARE(changed.count(), 3);
        });
    }

    // A rolled-back chain leaves the set as the database is: the views, never told of the
    // change, hear nothing, and the row can be written again from its stored values.
    void rolledBackEditSignalsNothing_data() { test::addEngineAndModeRows(); }
    // The second rename is more than a repeat: update() compares the values the set read with the
    // table, so a set still holding "Mere coapte" as its read name would be refused here.
    void rolledBackEditSignalsNothing()
    {
        TARVIX_ENGINE();
        QFETCH(bool, paged);
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            const Database& db = articles.db;
            auto records = articles.open(paged, true);
            QSignalSpy changed(records.get(), &RecordSet::rowChanged);
            {
                TransactionGuard guard(db);
                renameSecond(*records, QStringLiteral("Mere coapte"));
            }
            QCOMPARE(changed.count(), 0);
            QCOMPARE(storedName(db, 2), QStringLiteral("Mere"));
            QCOMPARE(records->value(1, records->columnIndex(QStringLiteral("Denumire"))).toString(), QStringLiteral("Mere"));
            QCOMPARE(records->rowState(1), RecordSetRow::State::Stored);
            QVERIFY(!records->isEditing());

            renameSecond(*records, QStringLiteral("Mere verzi"));
            QCOMPARE(storedName(db, 2), QStringLiteral("Mere verzi"));
        });
    }

    // The name column is the text expected in both the table and the set, and told is the number
    // of rowChanged signals after both guards have ended.
    void nestedChains_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("told");
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray n = TestServer::engineName(e).toUtf8();
            QTest::addRow("%s/inner released, outer rolled back", n.constData())
                << e << Ending::InnerReleasedOuterRolledBack << QStringLiteral("Mere") << 0;
            QTest::addRow("%s/inner rolled back, outer committed", n.constData())
                << e << Ending::InnerRolledBackOuterCommitted << QStringLiteral("Mere") << 0;
            QTest::addRow("%s/both committed", n.constData())
                << e << Ending::InnerReleasedOuterCommitted << QStringLiteral("Mere coapte") << 1;
        }
    }
    // The guard opened second covers only a part of the outer transaction. Its commit must not
    // signal yet, hence the count of 0 checked between the two scopes. If it rolls back, the outer
    // commit has no change left to tell, so told stays 0 even though that commit succeeds.
    void nestedChains()
    {
        TARVIX_ENGINE();
        QFETCH(Ending, ending);
        QFETCH(QString, name);
        QFETCH(int, told);
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            const Database& db = articles.db;
            auto records = articles.open(false, true);
            QSignalSpy changed(records.get(), &RecordSet::rowChanged);
            {
                TransactionGuard outer(db);
                {
                    TransactionGuard inner(db);
                    renameSecond(*records, QStringLiteral("Mere coapte"));
                    if (ending != Ending::InnerRolledBackOuterCommitted)
                        inner.commit();
                }
                QCOMPARE(changed.count(), 0);
                if (ending != Ending::InnerReleasedOuterRolledBack)
                    outer.commit();
            }
            QCOMPARE(changed.count(), told);
            QCOMPARE(storedName(db, 2), name);
            QCOMPARE(records->value(1, records->columnIndex(QStringLiteral("Denumire"))).toString(), name);
            QCOMPARE(records->rowState(1), RecordSetRow::State::Stored);
        });
    }

    // Rows inserted or deleted inside a rolled-back chain leave or come back, in their place.
    void rolledBackInsertAndDelete_data() { test::addEngineAndModeRows(); }
    // Position 2 holds Id 3. Deleting it and adding a row gives 1, 2, 4, 5, 6, 7 inside the guard;
    // the rollback must drop 7 and put 3 back at position 2, not at the end. The last delete runs
    // without a guard, so it stays.
    void rolledBackInsertAndDelete()
    {
        TARVIX_ENGINE();
        QFETCH(bool, paged);
        TARVIX_DB({
            const test::ArticleDatabase articles(engine);
            const Database& db = articles.db;
            auto records = articles.open(paged, true);
            const QList<int> all({1, 2, 3, 4, 5, 6});
            {
                TransactionGuard guard(db);
                QVERIFY(records->moveTo(2));
                QVERIFY(records->deleteCurrent());
                QVERIFY(records->addNew());
                QVERIFY(records->setValue(QStringLiteral("Cod"), QStringLiteral("N01")));
                QVERIFY(records->update());
                QCOMPARE(test::idsOf(*records), (QList<int>{1, 2, 4, 5, 6, 7}));
            }
            QCOMPARE(test::idsOf(*records), all);
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM RS_Articole")).toInt(), 6);
            QCOMPARE(records->rowState(2), RecordSetRow::State::Stored);
            QVERIFY(records->moveTo(2)); // the row put back can be deleted for good
            QVERIFY(records->deleteCurrent());
            QCOMPARE(test::idsOf(*records), (QList<int>{1, 2, 4, 5, 6}));
        });
    }
};

QTEST_MAIN(TestRecordSetCommit)
#include "tst_recordsetcommit.moc"
