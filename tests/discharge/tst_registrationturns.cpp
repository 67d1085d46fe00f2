#include "support/WaitingWorkstation.h"
#include "support/DischargeFixture.h"

#include "database/TransactionGuard.h"
#include "deliveries/logic/DeliveryClosing.h"
#include "deliveries/logic/DeliveryDocumentCommands.h"
#include "discharge/logic/DischargeWrites.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::DischargeFixture;

// Two workstations: one registers the discharge of a suspended declaration ("Setare Nr. BV")
// while the other gives back part of what a closing took from it.
class TestRegistrationTurns : public QObject {
    Q_OBJECT

private slots:
    // DV-D1 is discharged (LIV-A took 60, LIV-B 40 of its 100). A workstation reopens LIV-B and
    // closes it again for 10 only, its transaction still open; the registration of DV-D1 waits
    // for it, then finds 30 remaining and refuses, writing nothing.
    void registrationWaitsForTheStockItChecks_data() { tarvix::test::addEngineRows(); }
    void registrationWaitsForTheStockItChecks()
    {
        TARVIX_ENGINE();
        const DischargeFixture f(engine);
        const Server& server = f.server.server();
        const Credentials who = f.server.credentials();
        const Database observer = server.openFirm(QStringLiteral("Firma_Test"), who);
        // The registration, once told.
        const test::WaitingWorkstation other(
            [&] { return server.openFirm(QStringLiteral("Firma_Test"), who); },
            [&](const Database& mine) {
                discharge::setDvotRegistration(mine, DischargeFixture::dvot(1), QStringLiteral("BV-9"), QDate(2024, 6, 1));
                return QStringLiteral("registered");
            });
        QVERIFY(other.ready());
        std::optional<TransactionGuard> open(std::in_place, f.firm);
        const DeliveryKey b = DischargeFixture::closing(QStringLiteral("B"));
        QCOMPARE(int(deliveries::reopenDelivery(f.firm, b, true)), int(deliveries::DeliveryChange::Done));
        f.addNeed(QStringLiteral("PF-1"), QStringLiteral("MAT-1"), QStringLiteral("10"), QStringLiteral("0"), false,
                  QStringLiteral("100"), b);
        f.makeFilter(b);
        const deliveries::CloseDeliveryResult closed = deliveries::closeDelivery(f.firm, b, false);
        QVERIFY2(closed.Succeeded && closed.message.isEmpty(), qPrintable(closed.message));
        QCOMPARE(f.consumption(b).size(), 1);
        other.go();
        QVERIFY2(other.waits(observer, f.firm),
                 qPrintable(QStringLiteral("the registration did not wait: ") + other.answer()));
        open->commit();
        open.reset();

        QCOMPARE(other.end().exitCode, 0);
        QCOMPARE(other.answer(), QStringLiteral("Acest DVOT nu este Lichidat"));
        const SqlCondition key = DischargeFixture::dvot(1).condition();
        QVERIFY(f.firm.scalar(QStringLiteral("SELECT Numar_Inreg_BV FROM Magazie_Antet") + key.where(), key.params)
                    .isNull());
    }
};

QTEST_GUILESS_MAIN(TestRegistrationTurns)
#include "tst_registrationturns.moc"
