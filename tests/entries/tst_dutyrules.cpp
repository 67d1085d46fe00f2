#include "entries/logic/DutyRules.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::entries;

namespace {

Decimal dutyNumber(const char* text)
{
    return *Decimal::fromString(QString::fromLatin1(text));
}

} // namespace

// The duty rules' edges that the worked declaration group does not reach (docs/rules.md).
class TestDutyRules : public QObject {
    Q_OBJECT

private slots:
    void termInDays_data()
    {
        QTest::addColumn<QDate>("term");
        QTest::addColumn<int>("days"); // -99999: no term in days
        const QDate declared(2024, 3, 20);
        QTest::newRow("same day") << declared << 0;
        QTest::newRow("a day before") << declared.addDays(-1) << -1;
        QTest::newRow("largest") << declared.addDays(32767) << 32767;
        QTest::newRow("too far") << declared.addDays(32768) << -99999;
        QTest::newRow("too far before") << declared.addDays(-32769) << -99999;
        QTest::newRow("no term") << QDate() << -99999;
    }
    void termInDays()
    {
        QFETCH(QDate, term);
        QFETCH(int, days);
        const auto result = entries::termInDays(QDate(2024, 3, 20), term);
        QCOMPARE(result ? int(*result) : -99999, days);
    }

    // The additional code's rule wins over the kind's, in the mode of the entry's operation; the
    // kind's row otherwise; nothing named: no mode, whole.
    void taxPayment_data()
    {
        QTest::addColumn<bool>("additional");
        QTest::addColumn<bool>("kind");
        QTest::addColumn<bool>("suspensive");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("applies");
        QTest::newRow("additional code, release") << true << true << false << "E" << "50";
        QTest::newRow("additional code, suspensive") << true << true << true << "M" << "50";
        QTest::newRow("kind") << false << true << true << "A" << "100";
        QTest::newRow("neither") << false << false << false << "" << "100";
    }
    void taxPayment()
    {
        QFETCH(bool, additional);
        QFETCH(bool, kind);
        QFETCH(bool, suspensive);
        QFETCH(QString, mode);
        QFETCH(QString, applies);
        TaxPaymentSources sources;
        sources.suspensive = suspensive;
        if (kind)
            sources.kind = TaxPayment{QStringLiteral("A"), 100};
        if (additional) {
            sources.additionalDefinite = QStringLiteral("E");
            sources.additionalSuspended = QStringLiteral("M");
            sources.additionalApplies = 50;
        }
        const TaxPayment payment = entries::taxPayment(sources);
        QCOMPARE(payment.mode.toString(), mode);
        QCOMPARE(payment.applies.toShortString(), applies);
    }

    // Article 2 of the worked group: 1243.375 and 746.025 round to 1243.38 and 746.03, while
    // their sum rounds to 1989.40; a tax rounded per article in whole lei.
    void roundingDifference()
    {
        QCOMPARE(entries::roundingDifference({dutyNumber("1243.38"), dutyNumber("746.03")},
                                             {dutyNumber("1243.375"), dutyNumber("746.025")}, 2),
                 dutyNumber("0.01"));
        QCOMPARE(entries::roundingDifference({dutyNumber("140.91"), dutyNumber("46.97")},
                                             {dutyNumber("140.91165"), dutyNumber("46.97028")}, 0),
                 dutyNumber("-0.12"));
        QCOMPARE(entries::roundingDifference({}, {}, 0), Decimal());
    }

    // Articles by customs code, origin, preference and exemption, texts alike without regard to
    // case and outer blanks; per document when documents are kept apart.
    void articleNumbers()
    {
        const QList<ArticleLine> lines = {{"", "7208", "DE", "", 0},
                                          {"", "7318", "IT", "", 0},
                                          {"", "7208 ", "de", "", 0},
                                          {"", "7208", "DE", "30A", 0},
                                          {"", "7208", "DE", "", 1}};
        QCOMPARE(entries::articleNumbers(lines), QList<int>({1, 2, 1, 3, 4}));
        QList<ArticleLine> apart = lines;
        apart[2].document = QStringLiteral("IMP-2");
        QCOMPARE(entries::articleNumbers(apart), QList<int>({1, 2, 3, 4, 5}));
    }
};

QTEST_GUILESS_MAIN(TestDutyRules)
#include "tst_dutyrules.moc"
