/*
 * Checks what can be made out of a closed delivery: a stock entry under another regime, or a
 * separate delivery holding its waste. The tests share one starting point, a helper that adds
 * stock and a need, builds the filter and then closes the fixture's delivery. They call the
 * delivery logic directly, without windows, and read the outcome back through SQL or the fixture's
 * queries. Calls made too early, repeated or aimed at a bad target are expected to throw DbError,
 * and the tables are checked afterwards for leftovers.
 */
#include "support/ConsumptionFixture.h"

#include "database/DbError.h"
#include "deliveries/logic/ClosingConsoleSteps.h"
#include "deliveries/logic/ConsumptionPreparation.h"
#include "deliveries/logic/DeliveryClosing.h"
#include "deliveries/logic/WasteDelivery.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::ConsumptionFixture;

namespace {

// The fixture's delivery closed over stock of MX: need 8 + 2 from a row of 20.
void closeWithWaste(const ConsumptionFixture& f)
{
    f.addStock(QStringLiteral("S1"), QDate(2024, 1, 2), QDate(2024, 1, 2), 1, QStringLiteral("MX"),
               QStringLiteral("20"));
    // The last figure is the waste part: 8 go into PF-1 and 2 are lost, so closing takes 10 from
    // the row and the waste delivery later holds 2.
    f.addNeed(QStringLiteral("PF-1"), QStringLiteral("MX"), QStringLiteral("8"), QStringLiteral("2"));
    f.makeFilter();
    const deliveries::CloseDeliveryResult closed = deliveries::closeDelivery(f.firm, f.deliveryKey(), false);
    // closeDelivery reports a refusal in its result. Throwing carries the message to the calling
    // test, which would otherwise go on with a delivery that is still open.
    if (!closed.Succeeded)
        throw DbError(closed.message);
}

// Flattens an entry into text, header first and then its lines, so that one comparison covers both
// tables. A missing entry gives an empty list, and a leftover second header or line makes the list
// longer than expected.
QStringList transferredEntry(const ConsumptionFixture& f, const EntryKey& entry)
{
    const SqlCondition where = entry.condition();
    QStringList out;
    const ResultSet header =
        f.firm.query(QStringLiteral("SELECT Regim, Cod_Vama, Doc_Transport, DV_Numar, OP_SUSPENSIVA FROM Magazie_Antet")
                         + where.where(),
                     where.params);
    for (int i = 0; i < header.rowCount(); ++i)
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(header.value(i, 0).toString(), header.value(i, 1).toString(), header.value(i, 2).toString(),
                        header.value(i, 3).toString(), header.value(i, 4).toString());
    // The same key condition selects the lines. They are ordered by position because SQL promises
    // no order without it, and the expected list is compared element by element.
    const ResultSet lines = f.firm.query(QStringLiteral("SELECT Cod_MA_PF, Cantitate, Cantitate_ramasa, "
                                                        "PretUnitar_Valuta, Valoare_Valuta FROM Magazie_Continut")
                                             + where.where() + QStringLiteral(" ORDER BY Document_Pozitia"),
                                         where.params);
    for (int i = 0; i < lines.rowCount(); ++i)
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(lines.value(i, 0).toString(), test::shortNumber(lines.value(i, 1)),
                        test::shortNumber(lines.value(i, 2)), test::shortNumber(lines.value(i, 3)),
                        test::shortNumber(lines.value(i, 4)));
    return out;
}

} // namespace

class TestClosedDeliveryDocuments : public QObject {
    Q_OBJECT

private slots:
    // A closed delivery passes into another suspensive regime as a new entry; a failed transfer
    // leaves nothing and can be retried, a second transfer makes the entry again, an open
    // delivery is refused.
    void transferToAnotherRegime_data() { tarvix::test::addEngineRows(); }
    void transferToAnotherRegime()
    {
        TARVIX_ENGINE();
        ConsumptionFixture f(engine);
        const DeliveryKey key = f.deliveryKey();
        // The new entry keeps the delivery's number and date; only the last two key parts come
        // from the call.
        const EntryKey entry{key.Document_Numar, key.Document_Data, QStringLiteral("M2"), QStringLiteral("MA")};
        // The delivery is still open here, so this must stay ahead of closeWithWaste.
        QVERIFY_THROWS_EXCEPTION(DbError, deliveries::transferToOtherRegime(f.firm, key, "M2", "MA", "873"));
        TARVIX_DB({
            closeWithWaste(f);
            const SqlCondition where = key.condition();
            f.firm.exec(QStringLiteral("UPDATE Iesiri_Antet SET Regim = '5351', DV_Numar = 'DV-9'") + where.where(),
                        where.params);
        });
        // The delivery is now closed, so it is the M9 target that makes this fail. The count of 0
        // shows that no header stayed behind.
        QVERIFY_THROWS_EXCEPTION(DbError, deliveries::transferToOtherRegime(f.firm, key, "M9", "MA", "873"));
        QCOMPARE(f.headerCount(EntryKey{key.Document_Numar, key.Document_Data, "M9", "MA"}), 0);
        // The header shows 53 where the delivery has regime 5351, the 873 given in the call, and
        // DV-9 carried over. In each line the remaining quantity equals the full quantity, as
        // nothing has been drawn from the new entry yet.
        const QStringList expected = {"53 873 CMR DV-9 1", "PF-1 36 36 24 72", "PF-2 10 10 5.5 55"};
        // Both rounds expect the same list: a second transfer that added to the first entry
        // instead of replacing it would show its lines twice.
        for (int attempt = 0; attempt < 2; ++attempt) {
            TARVIX_DB(deliveries::transferToOtherRegime(f.firm, key, "M2", "MA", "873"));
            QCOMPARE(transferredEntry(f, entry), expected);
        }
    }

    // The waste of a closed delivery becomes a new delivery of its own, once.
    void wasteIntoANewDelivery_data() { tarvix::test::addEngineRows(); }
    void wasteIntoANewDelivery()
    {
        TARVIX_ENGINE();
        ConsumptionFixture f(engine);
        const DeliveryKey closed = f.deliveryKey();
        const DeliveryKey created{QStringLiteral("Deseu_LIV-1"), QDate(2024, 3, 25), QStringLiteral("M1"),
                                  QStringLiteral("MA")};
        const deliveries::WasteOperationKind kind{QStringLiteral("IM4"), QStringLiteral("40"), QStringLiteral("4051")};
        TARVIX_DB(QVERIFY(!deliveries::deliveryHasWaste(f.firm, closed)));
        // Before closing there is no waste to move, so the call is refused with the same arguments
        // that succeed further down.
        QVERIFY_THROWS_EXCEPTION(DbError, deliveries::makeWasteDelivery(f.firm, created, kind, closed));
        TARVIX_DB(closeWithWaste(f));
        TARVIX_DB(QVERIFY(deliveries::deliveryHasWaste(f.firm, closed)));
        TARVIX_DB(QVERIFY(!deliveries::deliveryExists(f.firm, created)));
        TARVIX_DB(deliveries::makeWasteDelivery(f.firm, created, kind, closed));
        TARVIX_DB(QVERIFY(deliveries::deliveryExists(f.firm, created)));
        // Only the waste is carried over: one line of MX with 2, not the 10 that closing took from
        // the stock.
        QCOMPARE(f.deliveryColumn(QStringLiteral("Cod_MA_PF"), created), QStringList{"MX"});
        QCOMPARE(f.deliveryColumn(QStringLiteral("Cantitate"), created), QStringList{"2"});
        const SqlCondition where = created.condition();
        TARVIX_DB(QCOMPARE(
            f.firm.scalar(QStringLiteral("SELECT Regim FROM Iesiri_Antet") + where.where(), where.params).toString(),
            QStringLiteral("4051")));
        // The refused repeat must also leave the first result alone, hence the count of one line
        // after it.
        QVERIFY_THROWS_EXCEPTION(DbError, deliveries::makeWasteDelivery(f.firm, created, kind, closed));
        QCOMPARE(f.deliveryLines(created), 1);
    }

    // The waste delivery's need is its own lines, the waste the closed delivery already took
    // from the stock: closing it takes nothing more. S1/1: 20, LIV-1 takes 8 + 2, leaving 10;
    // the waste delivery of 2 MX closes and the row still holds 10.
    void closingTheWasteDeliveryTakesNoStock_data() { tarvix::test::addEngineRows(); }
    void closingTheWasteDeliveryTakesNoStock()
    {
        TARVIX_ENGINE();
        ConsumptionFixture f(engine);
        const DeliveryKey created{QStringLiteral("Deseu_LIV-1"), QDate(2024, 3, 25), QStringLiteral("M1"),
                                  QStringLiteral("MA")};
        TARVIX_DB(closeWithWaste(f));
        EntryLineKey stock;
        // The cast assigns the entry part of the line key as a whole; the position within the
        // entry is set separately below.
        static_cast<EntryKey&>(stock) =
            EntryKey{QStringLiteral("S1"), QDate(2024, 1, 2), QStringLiteral("M1"), QStringLiteral("MA")};
        stock.Document_Pozitia = 1;
        QCOMPARE(f.remaining(stock), QStringLiteral("10"));
        // Taken before the waste delivery exists, so that the loop can show that LIV-1's own
        // consumption rows are unchanged by it.
        const QStringList closedRows = f.consumption();
        TARVIX_DB(deliveries::makeWasteDelivery(
            f.firm, created, {QStringLiteral("IM4"), QStringLiteral("40"), QStringLiteral("4051")}, f.deliveryKey()));
        // The need and then the filter are prepared for the new delivery before closeDelivery is
        // called on it, the same order as in closeWithWaste.
        TARVIX_DB(deliveries::generateReturnNeed(f.firm, created));
        TARVIX_DB(f.makeFilter(created));
        for (int round = 0; round < 2; ++round) { // closing again changes nothing either
            const deliveries::CloseDeliveryResult result = deliveries::closeDelivery(f.firm, created, false);
            QVERIFY2(result.Succeeded, qPrintable(result.message));
            // Each round must really close the delivery while taking nothing: drawing the 2 again
            // would leave 8 in the row, and would add consumption rows under the new key.
            QCOMPARE(f.validated(created), 1);
            QCOMPARE(f.remaining(stock), QStringLiteral("10"));
            QCOMPARE(f.consumption(created), QStringList());
            QCOMPARE(f.consumption(), closedRows);
            QCOMPARE(f.quantityAnomalies(), 0);
        }
    }
};

// No widgets are used, so a main without a GUI application is enough. The moc output is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestClosedDeliveryDocuments)
#include "tst_closeddeliverydocuments.moc"
