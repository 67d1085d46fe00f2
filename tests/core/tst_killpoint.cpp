/*
 * Checks that a child process armed with a named point is killed on reaching it, and that
 * runInChild tells a kill from an ordinary end. The child leaves its traces as files, because the
 * parent cannot see changes in the child's memory.
 */
#include "core/KillPoint.h"
#include "support/ChildProcess.h"

#include <QTemporaryDir>
#include <QTest>
#include <QFile>

using namespace tarvix;

class TestKillPoint : public QObject {
    Q_OBJECT
private slots:
    // Work of two steps, killed between them, leaves the first step's trace only; unarmed or
    // armed elsewhere it runs to its end.
    void stopsTheChildAtItsPoint_data()
    {
        QTest::addColumn<QString>("point");
        QTest::addColumn<bool>("killed");
        QTest::addColumn<bool>("secondStep");
        QTest::newRow("between the steps") << "between" << true << false;
        QTest::newRow("not armed") << "" << false << true;
        QTest::newRow("another point") << "elsewhere" << false << true;
    }
    void stopsTheChildAtItsPoint()
    {
        QFETCH(QString, point);
        QFETCH(bool, killed);
        QFETCH(bool, secondStep);
        QTemporaryDir dir;
        const QString first = dir.filePath("first"), second = dir.filePath("second");
        const auto outcome = test::runInChild([&] {
            // Opening for writing already creates the file, so the trace is on disk before the
            // point is reached.
            QFile(first).open(QIODevice::WriteOnly);
            KillPoint::reach("between");
            QFile(second).open(QIODevice::WriteOnly);
        }, point);
        QCOMPARE(outcome.killed, killed);
        QVERIFY(QFile::exists(first));
        QCOMPARE(QFile::exists(second), secondStep);
        // The exit code says something only about a child that ended by itself.
        if (!killed)
            QCOMPARE(outcome.exitCode, 0);
    }

    void aThrowingChildEndsWithCodeOne()
    {
        // The exception does not reach the parent; it arrives there as exit code 1.
        const auto outcome = test::runInChild([] { throw 1; });
        QVERIFY(!outcome.killed);
        QCOMPARE(outcome.exitCode, 1);
    }
};

QTEST_GUILESS_MAIN(TestKillPoint)
#include "tst_killpoint.moc"
