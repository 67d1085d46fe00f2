/*
 * Feeds DbValue::toDate() values of several types and spellings and compares each answer with the
 * expected day, where a null QDate stands for "no date".
 */
#include "database/DbValue.h"

#include <QTest>

using tarvix::db::DbValue;

class TestDbValue : public QObject {
    Q_OBJECT

private slots:
    // A date column's value as either engine gives it: a date, a moment, or SQLite's text,
    // with blanks or a time after the day; anything else is no date.
    void dateIsReadFromEveryForm_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QDate>("expected");
        const QDate day(2024, 3, 5);
        QTest::newRow("date") << QVariant(day) << day;
        // One minute before midnight, so a conversion that rounded or shifted the moment would
        // land on 6 March.
        QTest::newRow("moment") << QVariant(QDateTime(day, QTime(23, 59))) << day;
        QTest::newRow("text") << QVariant(QStringLiteral("2024-03-05")) << day;
        QTest::newRow("text with blanks") << QVariant(QStringLiteral("  2024-03-05 ")) << day;
        QTest::newRow("text with a time") << QVariant(QStringLiteral("2024-03-05 10:20:30")) << day;
        QTest::newRow("leap day") << QVariant(QStringLiteral("2024-02-29")) << QDate(2024, 2, 29);
        // Well formed, but 2023 has no 29 February; the row above shows the same day accepted in
        // 2024.
        QTest::newRow("no such day") << QVariant(QStringLiteral("2023-02-29")) << QDate();
        QTest::newRow("month 13") << QVariant(QStringLiteral("2024-13-01")) << QDate();
        // Month and day need two digits each, so 2024-3-5 is refused although its meaning is
        // clear.
        QTest::newRow("digits missing") << QVariant(QStringLiteral("2024-3-5")) << QDate();
        QTest::newRow("letters") << QVariant(QStringLiteral("2024-0a-05")) << QDate();
        QTest::newRow("empty") << QVariant(QString()) << QDate();
        QTest::newRow("Null") << QVariant() << QDate();
    }
    void dateIsReadFromEveryForm()
    {
        QFETCH(QVariant, value);
        QFETCH(QDate, expected);
        // Two null dates compare equal, so the refused forms need no separate check.
        QCOMPARE(DbValue::toDate(value), expected);
    }
};

QTEST_GUILESS_MAIN(TestDbValue)
#include "tst_dbvalue.moc"
