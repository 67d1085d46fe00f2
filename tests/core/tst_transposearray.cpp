/*
 * Checks on one table of two rows by three columns that TransposeArray moves the value at [r][c]
 * to [c][r].
 */
#include "core/TransposeArray.h"

#include <QTest>

class TestTransposeArray : public QObject {
    Q_OBJECT

private slots:
    void swapsDimensions()
    {
        const QVector<QVector<int>> fieldsByRow{{1, 2, 3}, {4, 5, 6}};
        const QVector<QVector<int>> expected{{1, 4}, {2, 5}, {3, 6}};
        QCOMPARE(tarvix::TransposeArray(fieldsByRow), expected);
    }
};

QTEST_GUILESS_MAIN(TestTransposeArray)
#include "tst_transposearray.moc"
