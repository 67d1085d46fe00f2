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
    // kind's row otherwise; a mode left blank is taken from the next source; a tax the kind does
    // not name is paid in the kind's duty mode, whole, and in "A" when the kind names no duty
    // mode either.
    void taxPayment_data()
    {
        // The modes of the additional code's rule, the kind's row for the tax and the kind's duty
        // row; "-": the code has no rule for the tax, or the kind does not name it.
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<bool>("suspensive");
        QTest::addColumn<QString>("payment"); // the mode and the part that applies
        QTest::newRow("additional code, release") << QStringList{"E", "H", "C"} << false << "E 50";
        QTest::newRow("additional code, suspensive") << QStringList{"E", "H", "C"} << true << "M 50";
        QTest::newRow("additional code, blank mode") << QStringList{" ", "H", "C"} << false << "H 50";
        QTest::newRow("kind, half") << QStringList{"-", "H", "C"} << true << "H 50";
        QTest::newRow("kind, blank mode") << QStringList{"-", "", "C"} << false << "C 50";
        QTest::newRow("not named: the duty's mode") << QStringList{"-", "-", "C"} << false << "C 100";
        QTest::newRow("nothing named") << QStringList{"-", "-", ""} << false << "A 100";
    }
    void taxPayment()
    {
        QFETCH(QStringList, sources);
        QFETCH(bool, suspensive);
        QFETCH(QString, payment);
        const QString& additionalMode = sources.at(0);
        const QString& kindMode = sources.at(1);
        const QString& dutyMode = sources.at(2);
        TaxPaymentSources read;
        read.suspensive = suspensive;
        if (kindMode != QLatin1String("-"))
            read.kind = TaxPayment{kindMode, 50};
        if (!dutyMode.isEmpty())
            read.kindDutyMode = dutyMode;
        if (additionalMode != QLatin1String("-")) {
            read.additionalDefinite = additionalMode;
            read.additionalSuspended = QStringLiteral("M");
            read.additionalApplies = 50;
        }
        const TaxPayment paid = entries::taxPayment(read);
        QCOMPARE(paid.mode.toString() + u' ' + paid.applies.toShortString(), payment);
    }

    // Article 2 of the worked group: 1243.375 and 746.025 round to 1243.38 and 746.03, while
    // their sum rounds to 1989.40; its duty, 48.28 + 28.97 on the values after that adjustment,
    // 48.27501 + 28.96545, rounded once in whole lei.
    void roundingDifference()
    {
        QCOMPARE(entries::roundingDifference({dutyNumber("1243.38"), dutyNumber("746.03")},
                                             {dutyNumber("1243.375"), dutyNumber("746.025")}, 2),
                 dutyNumber("0.01"));
        QCOMPARE(entries::roundingDifference({dutyNumber("48.28"), dutyNumber("28.97")},
                                             {dutyNumber("48.27501"), dutyNumber("28.96545")}, 0),
                 dutyNumber("0.25"));
        QCOMPARE(entries::roundingDifference({}, {}, 0), Decimal());
    }

    // A difference goes to the first amount at least as large: a negative one to the first of 0
    // or more, one larger than every amount nowhere, a difference of 0 nowhere; a missing amount
    // never takes one.
    void differencePlacement_data()
    {
        QTest::addColumn<QString>("difference");
        QTest::addColumn<int>("placed");
        QTest::newRow("first large enough") << "0.3" << 2;
        QTest::newRow("negative") << "-0.2" << 1;
        QTest::newRow("larger than all") << "5" << -1;
        QTest::newRow("zero") << "0" << -1;
    }
    void differencePlacement()
    {
        QFETCH(QString, difference);
        QFETCH(int, placed);
        const QList<std::optional<Decimal>> amounts = {std::nullopt, dutyNumber("0.2"), dutyNumber("1.5")};
        QCOMPARE(entries::differencePlacement(amounts, dutyNumber(qPrintable(difference))), placed);
    }

    // A typed excise amount above 0 is the tax, times the part that applies; none typed, or 0, is
    // no amount (the rate applies then).
    void typedExcise_data()
    {
        QTest::addColumn<QString>("typed"); // empty: none
        QTest::addColumn<int>("applies");
        QTest::addColumn<QString>("amount"); // empty: none
        QTest::newRow("whole") << "32.80" << 100 << "32.8";
        QTest::newRow("half, rounded") << "32.85" << 50 << "16.43";
        QTest::newRow("zero") << "0" << 100 << "";
        QTest::newRow("none") << "" << 100 << "";
    }
    void typedExcise()
    {
        QFETCH(QString, typed);
        QFETCH(int, applies);
        QFETCH(QString, amount);
        const auto result = entries::typedExcise(
            typed.isEmpty() ? std::nullopt : std::optional(dutyNumber(qPrintable(typed))), Decimal(applies), 2);
        QCOMPARE(result ? result->toShortString() : QString(), amount);
    }

    // Articles by customs code, origin, preference, exemption and additional code, texts alike
    // without regard to case and outer blanks, a blank additional code as "000"; per document
    // when documents are kept apart.
    void articleNumbers()
    {
        const QList<ArticleLine> lines = {{"", "7208", "DE", "", 0, "000"}, {"", "7318", "IT", "", 0, "000"},
                                          {"", "7208 ", "de", "", 0, ""},   {"", "7208", "DE", "30A", 0, "000"},
                                          {"", "7208", "DE", "", 1, "000"}, {"", "7208", "DE", "", 0, "074"}};
        QCOMPARE(entries::articleNumbers(lines), QList<int>({1, 2, 1, 3, 4, 5}));
        QList<ArticleLine> apart = lines;
        apart[2].document = QStringLiteral("IMP-2");
        QCOMPARE(entries::articleNumbers(apart), QList<int>({1, 2, 3, 4, 5, 6}));
    }
};

QTEST_GUILESS_MAIN(TestDutyRules)
#include "tst_dutyrules.moc"
