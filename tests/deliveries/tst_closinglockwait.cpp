#include "support/ConsumptionFixture.h"

#include "administration/AdminFixture.h"
#include "administration/logic/LoginRights.h"
#include "database/EngineDialect.h"
#include "database/TransactionGuard.h"
#include "deliveries/logic/DeliveryClosing.h"

#include <QElapsedTimer>
#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::ConsumptionFixture;

namespace {

const QString kFirm = QStringLiteral("Firma_Test");
// The wait the tests give a connection: short, so that a test that waits it out stays short.
constexpr int kBoundSeconds = 2;

const DeliveryKey kOther{QStringLiteral("LIV-2"), QDate(2024, 3, 21), QStringLiteral("M1"), QStringLiteral("MA")};

// Stock of the material MX and two deliveries that take from it: the fixture's LIV-1 (4) and
// LIV-2 (2), both with their consumption filters, as the closing console leaves them.
struct TwoClosings : ConsumptionFixture {
    explicit TwoClosings(Engine engine) : ConsumptionFixture(engine)
    {
        addDelivery(kOther);
        addStock(QStringLiteral("S1"), QDate(2024, 1, 1), QDate(2024, 1, 1), 1, QStringLiteral("MX"),
                 QStringLiteral("100"));
        addNeed(QStringLiteral("PF-1"), QStringLiteral("MX"), QStringLiteral("4"), QStringLiteral("0"));
        addNeed(QStringLiteral("PF-1"), QStringLiteral("MX"), QStringLiteral("2"), QStringLiteral("0"), false,
                QStringLiteral("100"), kOther);
        makeFilter();
        makeFilter(kOther);
    }
};

struct Timed {
    deliveries::CloseDeliveryResult result;
    qint64 ms = 0;
};

Timed timedClosing(const Database& firm, const DeliveryKey& key)
{
    QElapsedTimer timer;
    timer.start();
    Timed t;
    t.result = deliveries::closeDelivery(firm, key, false);
    t.ms = timer.elapsed();
    return t;
}

// What a login may try on the table of named locks, and whether a read-only login is refused it.
struct Attempt {
    const char* what;
    const char* sql;
};

const Attempt kAttempts[] = {
    {"a row locked for update", "SELECT Nume FROM Blocari_Lucru FOR UPDATE"},
    {"a row locked for key share", "SELECT Nume FROM Blocari_Lucru FOR KEY SHARE"},
    {"a row of its own", "INSERT INTO Blocari_Lucru (Fel, Nume) VALUES (15, 'mx')"},
    {"the table locked", "LOCK TABLE Blocari_Lucru IN SHARE MODE"},
    {"a stock row locked for update", "SELECT Cantitate_ramasa FROM Magazie_Continut FOR UPDATE"},
    {"the stock locked", "LOCK TABLE Magazie_Continut IN SHARE MODE"},
    {"a delivery locked for update", "SELECT Validat FROM Iesiri_Antet FOR UPDATE"},
};

} // namespace

class TestClosingLockWait : public QObject {
    Q_OBJECT

private slots:
    // A read-only login cannot take any lock that the administrator's closing waits on: every
    // way to the closing's locks is refused it, and the closing runs at once while the read-only
    // login holds what it could take (an open transaction, the advisory lock of the closing's
    // material as the closing once took it).
    void readOnlyLoginHoldsNothingAClosingWaitsOn()
    {
        TARVIX_REQUIRE_ENGINE(Engine::Postgres);
        test::RoleCleanup roles;
        TwoClosings f(Engine::Postgres);
        const QString reader = test::uniqueName(QStringLiteral("citire_"));
        roles.roles << reader;
        TARVIX_DB({
            QVERIFY(admin::LoginRights::createLogin(f.server.server(), f.common, reader, QStringLiteral("pr")));
            admin::LoginRights::grantDatabase(f.common, kFirm, reader, false);
            roles.roles << admin::LoginRights::ownerGroup(f.common) << admin::LoginRights::writerGroup(f.common)
                        << admin::LoginRights::readerGroup(f.common);
        });
        f.firm.setLockWait(kBoundSeconds);
        QVERIFY(timedClosing(f.firm, kOther).result.Succeeded); // the lock rows of MX are there

        const Database readOnly = f.server.server().openFirm(kFirm, test::as(reader, QStringLiteral("pr")));
        TransactionGuard held(readOnly);
        readOnly.exec(QStringLiteral("SELECT pg_advisory_xact_lock(15, hashtext('mx'))"));
        for (const Attempt& a : kAttempts) {
            readOnly.exec(QStringLiteral("SAVEPOINT proba"));
            QVERIFY2(test::refusal(readOnly, QString::fromLatin1(a.sql)) == QLatin1String("42501"), a.what);
            readOnly.exec(QStringLiteral("ROLLBACK TO SAVEPOINT proba"));
        }
        readOnly.exec(QStringLiteral("SAVEPOINT proba"));
        try {
            readOnly.engineDialect().lockUntilTransactionEnds(readOnly, 15, QStringLiteral("mx"), QStringLiteral("MX"));
            QFAIL("a read-only login took a named lock");
        } catch (const DbError& e) {
            QCOMPARE(e.nativeCode(), QStringLiteral("42501"));
        }
        readOnly.exec(QStringLiteral("ROLLBACK TO SAVEPOINT proba"));

        const Timed closing = timedClosing(f.firm, f.deliveryKey());
        QVERIFY2(closing.result.Succeeded && closing.result.message.isEmpty(), qPrintable(closing.result.message));
        QVERIFY2(closing.ms < kBoundSeconds * 1000, qPrintable(QString::number(closing.ms)));
        QCOMPARE(f.validated(), 1);
    }

    // Another workstation that may write holds the lock the closing needs (it is closing a
    // delivery of the same material, its transaction still open; on SQLite any write
    // transaction): the closing gives up after the connection's lock wait, with a message that
    // names what it waited for, and writes nothing.
    void closingEndsWithinTheBound_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("message");
        QTest::newRow("sqlite") << Engine::Sqlite
                                << QStringLiteral("Baza de date Firma_Test este folosita de alt utilizator de peste 2 "
                                                  "secunde, asa ca operatia nu a fost facuta. Incercati din nou peste "
                                                  "putin timp.");
        QTest::newRow("postgres") << Engine::Postgres
                                  << QStringLiteral("Alt utilizator lucreaza de peste 2 secunde la materialele "
                                                    "livrarii LIV-1 din 20.03.2024, asa ca operatia nu a fost facuta. "
                                                    "Incercati din nou peste putin timp.");
    }
    void closingEndsWithinTheBound()
    {
        TARVIX_ENGINE();
        QFETCH(QString, message);
        TwoClosings f(engine);
        f.firm.setLockWait(kBoundSeconds);
        const Database other = f.server.server().openFirm(kFirm, f.server.credentials());
        {
            TransactionGuard open(other);
            QVERIFY(timedClosing(other, kOther).result.Succeeded);

            const Timed closing = timedClosing(f.firm, f.deliveryKey());
            QVERIFY(!closing.result.Succeeded);
            QVERIFY2(closing.result.message.contains(message), qPrintable(closing.result.message));
            QVERIFY2(closing.ms >= kBoundSeconds * 1000 - 50 && closing.ms < kBoundSeconds * 1000 + 5000,
                     qPrintable(QString::number(closing.ms)));
            open.commit();
        }
        QCOMPARE(f.validated(), 0);
        QCOMPARE(f.validated(kOther), 1);
        // Once the other has finished, the closing runs.
        QVERIFY(timedClosing(f.firm, f.deliveryKey()).result.Succeeded);
        QCOMPARE(f.validated(), 1);
    }

    // Seconds as the message says them.
    void secondsAsWords()
    {
        QCOMPARE(secondsInWords(1), QStringLiteral("o secunda"));
        QCOMPARE(secondsInWords(2), QStringLiteral("2 secunde"));
        QCOMPARE(secondsInWords(19), QStringLiteral("19 secunde"));
        QCOMPARE(secondsInWords(20), QStringLiteral("20 de secunde"));
        QCOMPARE(secondsInWords(30), QStringLiteral("30 de secunde"));
        QCOMPARE(secondsInWords(101), QStringLiteral("101 secunde"));
        QCOMPARE(secondsInWords(120), QStringLiteral("120 de secunde"));
    }
};

QTEST_GUILESS_MAIN(TestClosingLockWait)
#include "tst_closinglockwait.moc"
