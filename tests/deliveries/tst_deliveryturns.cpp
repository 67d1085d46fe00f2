/*
 * Lets two workstations act on one delivery and checks what the second one reports, on SQLite and
 * PostgreSQL. The first works on the test's own connection inside a transaction held open; the
 * second is a WaitingWorkstation with a connection of its own. The order of the steps is the
 * point: the first changes the delivery, the second is told to go and is seen waiting, and only
 * then does the first commit.
 */
#include "support/WaitingWorkstation.h"
#include "support/ConsumptionFixture.h"

#include "database/TransactionGuard.h"
#include "deliveries/logic/DeliveryClosing.h"
#include "deliveries/logic/DeliveryDocumentCommands.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::ConsumptionFixture;

namespace {

// The second workstation hands its result back as text, so results are compared through these
// words.
QString changeText(deliveries::DeliveryChange change)
{
    switch (change) {
    case deliveries::DeliveryChange::Done:
        return QStringLiteral("done");
    case deliveries::DeliveryChange::Closed:
        return QStringLiteral("closed");
    case deliveries::DeliveryChange::NotOpen:
        return QStringLiteral("not closed");
    case deliveries::DeliveryChange::Missing:
        return QStringLiteral("missing");
    }
    return {};
}

} // namespace

// Two workstations work on one delivery of the list at the same moment.
class TestDeliveryTurns : public QObject {
    Q_OBJECT

private slots:
    // One closes (or deletes) the delivery, its transaction still open; the other's deletion
    // (or reopening) waits for it, then finds the delivery as the first left it: a closed
    // delivery is not deleted with its consumption, a deleted one is missing.
    void secondFindsWhatTheFirstDid_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("firstCloses");
        QTest::addColumn<QString>("secondFinds");
        QTest::addColumn<int>("headersLeft");
        for (const Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray name = test::TestServer::engineName(engine).toLatin1();
            QTest::newRow(name + " close, then delete") << engine << true << "closed" << 1;
            QTest::newRow(name + " delete, then delete") << engine << false << "missing" << 0;
        }
    }
    void secondFindsWhatTheFirstDid()
    {
        TARVIX_ENGINE();
        QFETCH(bool, firstCloses);
        QFETCH(QString, secondFinds);
        QFETCH(int, headersLeft);
        ConsumptionFixture f(engine);
        f.addStock(QStringLiteral("S1"), QDate(2024, 1, 1), QDate(2024, 1, 1), 1, QStringLiteral("MX"),
                   QStringLiteral("100"));
        f.addNeed(QStringLiteral("PF-1"), QStringLiteral("MX"), QStringLiteral("4"), QStringLiteral("0"));
        f.makeFilter();
        const DeliveryKey key = f.deliveryKey();
        const Server& server = f.server.server();
        const Credentials who = f.server.credentials();
        // A third connection to the same firm, for watching: f.firm is inside its transaction and
        // the other workstation's is busy with the deletion.
        const Database observer = server.openFirm(QStringLiteral("Firma_Test"), who);
        // The other workstation deletes once told.
        const test::WaitingWorkstation other(
            [&] { return server.openFirm(QStringLiteral("Firma_Test"), who); },
            [&](const Database& mine) { return changeText(deliveries::deleteDelivery(mine, key)); });
        QVERIFY(other.ready());
        // Held in an optional so that it can be destroyed right after the commit, before the
        // second's answer is compared, instead of at the end of the test.
        std::optional<TransactionGuard> open(std::in_place, f.firm);
        if (firstCloses) {
            const deliveries::CloseDeliveryResult closed = deliveries::closeDelivery(f.firm, key, false);
            QVERIFY2(closed.Succeeded, qPrintable(closed.message));
        } else {
            QCOMPARE(changeText(deliveries::deleteDelivery(f.firm, key)), QStringLiteral("done"));
        }
        // Told to go after the first change, since a second that came earlier could take the
        // delivery first. The wait is checked before the commit, because afterwards nothing is
        // left to wait for.
        other.go();
        QVERIFY2(other.waits(observer, f.firm), qPrintable(QStringLiteral("the second did not wait: ") + other.answer()));
        open->commit();
        open.reset();

        QCOMPARE(other.end().exitCode, 0);
        QCOMPARE(other.answer(), secondFinds);
        QCOMPARE(f.deliveryHeaders(key), headersLeft);
        // Closing leaves one consumption row from the single stock entry and need; the refused
        // deletion must not take it away.
        QCOMPARE(f.consumption(key).size(), firstCloses ? 1 : 0);
    }
};

// No window is opened here, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(TestDeliveryTurns)
#include "tst_deliveryturns.moc"
