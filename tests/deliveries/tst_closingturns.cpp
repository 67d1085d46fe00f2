/*
 * Runs two child processes that close different deliveries on the same database at the same time,
 * twenty rounds per engine, and checks that neither starves the other. The parent fills the stock
 * and the needs once, and reopens the single delivery before each round. The children share no
 * memory with the test, so they signal and report through small files in a temporary directory:
 * "started" lets the single closing begin, "done" tells the busy child to wind down. The parent
 * waits for both, then judges by exit codes, by the report files and by the rows written.
 */
#include "support/ChildProcess.h"
#include "support/ConsumptionFixture.h"

#include "database/TransactionGuard.h"
#include "deliveries/logic/DeliveryClosing.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::ConsumptionFixture;
using tarvix::test::TestServer;

namespace {

const QString kTurnsMaterial = QStringLiteral("MX");
const QString kTurnsFirm = QStringLiteral("Firma_Test");

// How long a child waits for the other before it gives up (a test that hangs tells nothing).
constexpr int kTurnsPatienceMs = 60000;

// Opening for writing creates the file even when the text is empty, and that existence alone is
// the signal for "started" and "done". The file is closed on return, so its content survives a
// std::_Exit right after.
void writeFlagFile(const QString& file, const QByteArray& text)
{
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
        out.write(text);
}

// A missing report reads as empty text, so a child that ended before writing one still leaves a
// usable failure message.
QByteArray readFlagFile(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

} // namespace

class TestClosingTurns : public QObject {
    Q_OBJECT

private slots:
    // Two workstations: one closes a delivery again and again, back to back; the other closes
    // its own delivery once meanwhile. The single closing gets its turn and writes its rows,
    // every one of the busy workstation's closings succeeds too, round after round.
    void singleClosingGetsItsTurn_data() { tarvix::test::addEngineRows(); }
    void singleClosingGetsItsTurn()
    {
        TARVIX_ENGINE();
        ConsumptionFixture f(engine);
        const DeliveryKey busy = f.deliveryKey();
        const DeliveryKey single{QStringLiteral("LIV-2"), QDate(2024, 3, 21), QStringLiteral("M1"), QStringLiteral("MA")};
        TARVIX_DB({
            f.addDelivery(single);
            for (int i = 0; i < 3; ++i) {
                // Three entries of 100 against needs of 80 for the busy delivery and 4 + 2 for the
                // single one: stock never runs short, so a failed closing points to the turns and
                // not to quantities.
                const QDate day(2024, 1, 1 + i);
                f.addStock(QStringLiteral("S%1").arg(i + 1), day, day, 1, kTurnsMaterial, QStringLiteral("100"));
            }
            // The busy workstation's closings are long (a need of many rows), the pauses between
            // them short: the single closing finds the database free only if it is let in.
            for (int i = 0; i < 80; ++i)
                f.addNeed(QStringLiteral("PF-%1").arg(1 + i % 2), kTurnsMaterial, "1", "0", false, "100", busy);
            f.addNeed("PF-1", kTurnsMaterial, "4", "0", false, "100", single);
            f.addNeed("PF-2", kTurnsMaterial, "2", "0", false, "100", single);
            f.makeFilter(busy);
            f.makeFilter(single);
        });
        const Server& server = f.server.server();
        const Credentials who = f.server.credentials();

        constexpr int rounds = 20;
        qint64 longestWaitMs = 0;
        for (int round = 0; round < rounds; ++round) {
            // Puts the single delivery back to open, its rows removed and Validat cleared in one
            // transaction, so each round has a real closing to do. The busy delivery is not reset
            // and is closed again over its earlier closing.
            TARVIX_DB({
                TransactionGuard tx(f.firm);
                deliveries::removeDeliveryConsumption(f.firm, single);
                const SqlCondition where = single.condition();
                f.firm.exec(QStringLiteral("UPDATE Iesiri_Antet SET Validat = 0") + where.where(), where.params);
                tx.commit();
            });
            // A new directory for each round, since a "started" or "done" left from the round
            // before would release the children too early.
            QTemporaryDir flags;
            QVERIFY(flags.isValid());
            const QString started = flags.filePath(QStringLiteral("started"));
            const QString done = flags.filePath(QStringLiteral("done"));
            const QString busyReport = flags.filePath(QStringLiteral("busy"));
            const QString singleReport = flags.filePath(QStringLiteral("single"));

            const qint64 busyChild = test::startChild([&] {
                const Database mine = server.openFirm(kTurnsFirm, who);
                const QDeadlineTimer deadline(kTurnsPatienceMs);
                int closings = 0;
                // Closes until the other has closed, and a few times after, always at once.
                int after = 0;
                while (after < 3 && !deadline.hasExpired()) {
                    // Read before the closing, so a closing counts in "after" only if it began
                    // once the other was done. If "done" appears during closing 7, closings 8, 9
                    // and 10 are the three counted.
                    const bool otherDone = QFile::exists(done);
                    const deliveries::CloseDeliveryResult r = deliveries::closeDelivery(mine, busy, false);
                    if (!r.Succeeded || !r.message.isEmpty()) {
                        writeFlagFile(busyReport, r.message.toUtf8());
                        std::_Exit(2);
                    }
                    if (++closings == 1)
                        writeFlagFile(started, {});
                    if (otherDone)
                        ++after;
                }
                writeFlagFile(busyReport, QByteArray::number(closings));
            });
            const qint64 singleChild = test::startChild([&] {
                const Database mine = server.openFirm(kTurnsFirm, who);
                // Exit code 3 means the busy child finished no first closing within the patience;
                // code 2 means a closing failed or came back with a message.
                if (!test::waitForFile(started, kTurnsPatienceMs))
                    std::_Exit(3);
                QElapsedTimer waited;
                waited.start();
                const deliveries::CloseDeliveryResult r = deliveries::closeDelivery(mine, single, false);
                writeFlagFile(singleReport, QByteArray::number(waited.elapsed()) + ' ' + r.message.toUtf8());
                // Written whatever the result, so a failed single closing does not keep the busy
                // child looping until its deadline.
                writeFlagFile(done, {});
                std::_Exit(r.Succeeded && r.message.isEmpty() ? 0 : 2);
            });
            // Both children are awaited before the first check, because a failing QVERIFY2 returns
            // at once and would leave the other one running while its flag directory is removed.
            const test::ChildOutcome busyEnd = test::waitChild(busyChild);
            const test::ChildOutcome singleEnd = test::waitChild(singleChild);
            const QString singleText = QString::fromUtf8(readFlagFile(singleReport));
            const QString busyText = QString::fromUtf8(readFlagFile(busyReport));
            QVERIFY2(singleEnd.exitCode == 0,
                     qPrintable(QStringLiteral("round %1, single closing: %2, %3")
                                    .arg(round + 1).arg(singleEnd.describe(), singleText)));
            QVERIFY2(busyEnd.exitCode == 0,
                     qPrintable(QStringLiteral("round %1, busy closings: %2, %3")
                                    .arg(round + 1).arg(busyEnd.describe(), busyText)));
            QCOMPARE(f.validated(single), 1);
            // One consumption row for each of its two need lines, PF-1 and PF-2.
            QCOMPARE(f.consumption(single).size(), 2);
            // The report is the milliseconds, a space and the message, so "850 " gives 850.
            longestWaitMs = std::max(longestWaitMs, singleText.section(QLatin1Char(' '), 0, 0).toLongLong());
        }
        QCOMPARE(f.quantityAnomalies(), 0);
        qInfo("%d of %d rounds: both closings succeeded; the single closing's longest wait %lld ms", rounds, rounds,
              longestWaitMs);
    }
};

QTEST_GUILESS_MAIN(TestClosingTurns)
#include "tst_closingturns.moc"
