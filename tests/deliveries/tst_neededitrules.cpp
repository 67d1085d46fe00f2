/*
 * Checks the arithmetic behind a need row edited by hand, and with it the text of a closing's
 * seconds, the cover of a need by stock and the customs office of a transfer. Most tests are
 * pairs: the _data slot fills a table, and the slot of the same name runs once for each row,
 * fetching its columns by name. Decimals and optional flags travel through the need tables as
 * text, so that a flag without a value can be told from false. Results are turned back into short
 * text before they are compared. The tests share no state and build their input from literals, so
 * they can run in any order.
 */
#include "deliveries/logic/ClosingConsoleSteps.h"
#include "deliveries/logic/NeedEditRules.h"
#include "deliveries/logic/NeedReports.h"

#include <QTest>

using namespace tarvix;

namespace {

Decimal needDec(const char* text)
{
    // The parsed result is unwrapped without a check, so each numeric text in the tables has to be
    // a valid decimal; the "-" of an expected column must never be passed here.
    return Decimal::fromString(QString::fromLatin1(text)).value();
}

// "t", "f" or "" (no value) as a flag.
std::optional<bool> needFlagOf(const QString& text)
{
    // No text means no value, which the rules treat differently from false: see the rows "without
    // value" in both need tables.
    if (text.isEmpty())
        return std::nullopt;
    // Anything but a lower-case "t" counts as false, so a mistyped flag in a row would silently
    // test the false case.
    return text == QLatin1String("t");
}

} // namespace

// The worked examples of docs/rules.md ("Deliveries: a need row edited by hand").
class TestNeedEditRules : public QObject {
    Q_OBJECT

private slots:
    // The waste a changed rate or quantity brings.
    void wasteAfterChange_data()
    {
        // The names given here are the ones QFETCH asks for, and the values of a row are streamed
        // in this same order. Changing one side alone makes the test fail at run time, not at
        // compile time.
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("net");
        QTest::addColumn<bool>("wholeUnits");
        QTest::addColumn<QString>("products");
        QTest::addColumn<QString>("waste");
        QTest::addColumn<QString>("expected"); // "-": nothing changes
        // The gross quantity is net * 100 / rate: 10 * 100 / 95 = 10.526316, and the waste is what
        // exceeds the net, 0.526316, kept to six decimals.
        QTest::newRow("rate 95, waste obtained") << "95"
                                                 << "10" << false << "t"
                                                 << "t"
                                                 << "0.526316";
        // The gross quantity is rounded before the net is taken off: 10.526316 becomes 11, and 11
        // - 10 leaves 1. Rounding the waste itself would give the same 1 here, so this row alone
        // does not tell the two orders apart.
        QTest::newRow("whole units, 10.526316 up to 11") << "95"
                                                         << "10" << true << "t"
                                                         << "t"
                                                         << "1";
        // 8 * 100 / 80 is exactly 10, so whole units have nothing to round and the waste is 10 - 8
        // = 2.
        QTest::newRow("whole units, rate 80") << "80"
                                              << "8" << true << "t"
                                              << "t"
                                              << "2";
        // When no waste is obtained the answer is a real 0, which replaces the old waste, and not
        // "-", which would leave it alone.
        QTest::newRow("no waste obtained") << "95"
                                           << "10" << false << "t"
                                           << "f"
                                           << "0";
        QTest::newRow("whole units, no waste obtained") << "95"
                                                        << "10" << true << "t"
                                                        << "f"
                                                        << "0";
        // Without finished products there is no result at all, even though the waste flag is true
        // and the rate would give 0.526316.
        QTest::newRow("no finished products") << "95"
                                              << "10" << false << "f"
                                              << "t"
                                              << "-";
        // A products flag without a value acts like false here. The rule before storing takes the
        // same missing flag as true, so the two must not be merged.
        QTest::newRow("products flag without value") << "95"
                                                     << "10" << false << ""
                                                     << "t"
                                                     << "-";
        // An unknown waste flag also yields no result, unlike a false one, which yields 0.
        QTest::newRow("waste flag without value") << "95"
                                                  << "10" << false << "t"
                                                  << ""
                                                  << "-";
    }
    void wasteAfterChange()
    {
        // Each type fetched must be the one declared for the column; Qt Test stops the program on
        // a mismatch.
        QFETCH(QString, rate);
        QFETCH(QString, net);
        QFETCH(bool, wholeUnits);
        QFETCH(QString, products);
        QFETCH(QString, waste);
        QFETCH(QString, expected);
        // The numbers go through toLatin1 because needDec takes a char pointer; the temporary byte
        // arrays live until the whole call has ended.
        const std::optional<Decimal> result = deliveries::needWasteAfterChange(
            needDec(rate.toLatin1()), needDec(net.toLatin1()), wholeUnits, needFlagOf(products), needFlagOf(waste));
        // An absent result is shown as "-", which no decimal prints as, so "nothing changes"
        // cannot be mistaken for a waste of 0.
        QCOMPARE(result ? result->toShortString() : QStringLiteral("-"), expected);
    }

    void wasteAfterChangeRefusesRateZero()
    {
        // The rate is the divisor, so 0 has no answer and must raise std::domain_error. Both flags
        // are true here, so that the calculation is really reached and not cut short by a flag.
        QVERIFY_THROWS_EXCEPTION(std::domain_error,
                                 deliveries::needWasteAfterChange(Decimal(0), Decimal(10), false, true, true));
    }

    // A row before it is stored: rate/net/waste/whole units/per unit as stored, "?" when the
    // user is asked, or the refusal.
    void rowBeforeStore_data()
    {
        // The first seven columns are the arguments of needRowBeforeStore in its order. The typed
        // waste is an input here, whereas wasteAfterChange works it out.
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("waste");
        QTest::addColumn<bool>("wholeUnits");
        QTest::addColumn<QString>("productQuantity");
        QTest::addColumn<QString>("products");
        QTest::addColumn<QString>("wasteFlag");
        QTest::addColumn<QString>("expected");
        // 10 of 10.526316 is 95 percent but for the six-decimal rounding, and that tiny difference
        // must not raise the question. The need per unit is 10 / 4 = 2.5.
        QTest::newRow("waste agrees with the rate") << "95"
                                                    << "10"
                                                    << "0.526316" << false << "4"
                                                    << "t"
                                                    << "t"
                                                    << "95/10/0.526316/0/2.5";
        // 10 + 0.5 gives a rate of about 95.24 instead of 95. The row keeps the typed waste and
        // rate and only marks the question; nothing is corrected on the user's behalf.
        QTest::newRow("waste disagrees: asks") << "95"
                                               << "10"
                                               << "0.5" << false << "4"
                                               << "t"
                                               << "t"
                                               << "95/10/0.5/0/2.5?";
        // The sum 10.526316 becomes 11, so the waste is stored as 1. Against the 10.526316 that
        // rate 95 calls for, 11 is 4.5 percent more (11 * 0.95 / 10 = 1.045), hence the question.
        QTest::newRow("whole units, deviation 4.5 asks") << "95"
                                                         << "10"
                                                         << "0.526316" << true << "4"
                                                         << "t"
                                                         << "t"
                                                         << "95/10/1/1/2.5?";
        // 8 + 2 = 10 is already whole and is just what rate 80 calls for, so the row is stored
        // unchanged and without a question.
        QTest::newRow("whole units, rate 80, deviation 0") << "80"
                                                           << "8"
                                                           << "2" << true << "4"
                                                           << "t"
                                                           << "t"
                                                           << "80/8/2/1/2";
        // A half goes to the even neighbour: 2 + 0.5 = 2.5 becomes 2, not 3, and the waste falls
        // to 2 - 2 = 0. Together with the next row this pins down the rounding mode.
        QTest::newRow("whole units, 2.5 down to 2") << "100"
                                                    << "2"
                                                    << "0.5" << true << "4"
                                                    << "t"
                                                    << "t"
                                                    << "100/2/0/1/0.5";
        // The other half-way case: 3 + 0.5 = 3.5 becomes 4, and the waste 4 - 3 = 1. Rate 95 calls
        // for only 3.157895, so the question is raised.
        QTest::newRow("whole units, 3.5 up to 4: asks") << "95"
                                                        << "3"
                                                        << "0.5" << true << "4"
                                                        << "t"
                                                        << "t"
                                                        << "95/3/1/1/0.75?";
        // With no waste the net itself is rounded, again half to even: 10.5 becomes 10. The typed
        // waste 3 is dropped, and the need per unit comes from the rounded net, 10 / 4 = 2.5, not
        // 2.625.
        QTest::newRow("whole units, no waste: 10.5 to 10") << "95"
                                                           << "10.5"
                                                           << "3" << true << "4"
                                                           << "t"
                                                           << "f"
                                                           << "95/10/0/1/2.5";
        // 11.5 goes up to the even 12, which gives 12 / 4 = 3 per unit.
        QTest::newRow("whole units, no waste: 11.5 to 12") << "95"
                                                           << "11.5"
                                                           << "3" << true << "4"
                                                           << "t"
                                                           << "f"
                                                           << "95/12/0/1/3";
        // The typed waste 3 is cleared although nothing is rounded. Rate 95 stays and no question
        // follows, as there is no waste to compare it with.
        QTest::newRow("no waste obtained: waste back to 0") << "95"
                                                            << "10"
                                                            << "3" << false << "4"
                                                            << "t"
                                                            << "f"
                                                            << "95/10/0/0/2.5";
        // Without finished products the typed rate, waste and whole-units mark are all overridden,
        // to 100, 0 and 0; only the net and the need per unit survive.
        QTest::newRow("no finished products") << "80"
                                              << "10"
                                              << "3" << true << "4"
                                              << "f"
                                              << "t"
                                              << "100/10/0/0/2.5";
        // The missing flag keeps rate 95 and the typed waste, and the comparison still runs: the
        // same outcome as the row that disagrees with a true flag.
        QTest::newRow("products flag without value: as true") << "95"
                                                              << "10"
                                                              << "0.5" << false << "4"
                                                              << ""
                                                              << "t"
                                                              << "95/10/0.5/0/2.5?";
        // The same numbers as the row that asks, but with the waste flag unknown the typed waste
        // is stored without a question.
        QTest::newRow("waste flag without value: as typed") << "95"
                                                            << "10"
                                                            << "0.5" << false << "4"
                                                            << "t"
                                                            << ""
                                                            << "95/10/0.5/0/2.5";
        // 1 / 3 keeps 28 decimals. Cutting it to the six decimals of the waste would make the need
        // of a large quantity drift.
        QTest::newRow("unrounded need per unit") << "100"
                                                 << "1"
                                                 << "0" << false << "3"
                                                 << "t"
                                                 << "f"
                                                 << "100/1/0/0/0.3333333333333333333333333333";
        // Zero is handled as a refusal in the row here, whereas needWasteAfterChange throws for
        // it.
        QTest::newRow("rate 0 refused") << "0"
                                        << "10"
                                        << "0" << false << "4"
                                        << "t"
                                        << "t"
                                        << "refused";
        QTest::newRow("rate above 100 refused") << "101"
                                                << "10"
                                                << "0" << false << "4"
                                                << "t"
                                                << "t"
                                                << "refused";
        QTest::newRow("negative quantity refused") << "95"
                                                   << "-1"
                                                   << "0" << false << "4"
                                                   << "t"
                                                   << "t"
                                                   << "refused";
        // The product quantity divides the net to give the need per unit, so 0 has to be refused
        // before that step.
        QTest::newRow("product quantity 0 refused") << "95"
                                                    << "10"
                                                    << "0" << false << "0"
                                                    << "t"
                                                    << "t"
                                                    << "refused";
        // Net 0 with waste 0.2 also rounds to 0 whole units, so there is nothing left to store.
        QTest::newRow("whole units, quantity 0 refused") << "95"
                                                         << "0"
                                                         << "0.2" << true << "4"
                                                         << "t"
                                                         << "t"
                                                         << "refused";
    }
    void rowBeforeStore()
    {
        QFETCH(QString, rate);
        QFETCH(QString, net);
        QFETCH(QString, waste);
        QFETCH(bool, wholeUnits);
        QFETCH(QString, productQuantity);
        QFETCH(QString, products);
        QFETCH(QString, wasteFlag);
        QFETCH(QString, expected);
        const deliveries::NeedRow row = deliveries::needRowBeforeStore(
            needDec(rate.toLatin1()), needDec(net.toLatin1()), needDec(waste.toLatin1()), wholeUnits,
            needDec(productQuantity.toLatin1()), needFlagOf(products), needFlagOf(wasteFlag));
        // A refusal hides the numbers, and only its presence is tested, not its wording. The "?"
        // belongs to the numbers branch alone, because + binds tighter than the conditional.
        const QString shown = !row.refusal.isEmpty()
            ? QStringLiteral("refused")
            : QStringList{row.rate.toShortString(), row.net.toShortString(), row.waste.toShortString(),
                          QString::number(row.wholeUnits ? 1 : 0), row.perUnit.toShortString()}
                    .join(u'/')
                + (row.rateQuestion ? QStringLiteral("?") : QString());
        QCOMPARE(shown, expected);
    }

    // The seconds of a closing as the console logs them.
    void closingSeconds_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("expected");
        // 3.140625 is 201 / 64 and exact in binary, so the row tests the format and not a
        // floating-point error.
        QTest::newRow("six decimals") << 3.140625 << "3.140625";
        // The zero before the point is left out, while the point itself always stays: 12 gives
        // "12." and 0 gives a lone ".".
        QTest::newRow("below one") << 0.5 << ".5";
        QTest::newRow("whole") << 12.0 << "12.";
        QTest::newRow("nothing consumed") << 0.0 << ".";
        // The seventh decimal is 7, so 1.23456789 goes up to 1.234568 instead of being cut to
        // 1.234567.
        QTest::newRow("rounded to six decimals") << 1.23456789 << "1.234568";
    }
    void closingSeconds()
    {
        QFETCH(double, seconds);
        QFETCH(QString, expected);
        // The C locale is passed in so that the decimal point does not depend on the machine
        // running the test.
        QCOMPARE(deliveries::closingSecondsText(seconds, QLocale::c()), expected);
    }

    // How the stock available covers a material's total need: the colour of its row.
    void stockCover_data()
    {
        QTest::addColumn<QVariant>("available");
        QTest::addColumn<QVariant>("need");
        QTest::addColumn<int>("cover");
        // The enum is stored as int to fit the column, and the test casts its result the same way.
        QTest::newRow("short") << QVariant(QStringLiteral("0")) << QVariant(QStringLiteral("2.5"))
                               << int(deliveries::StockCover::Short);
        // The texts differ but the numbers are equal, so the two values have to be compared as
        // decimals, never as strings.
        QTest::newRow("exactly") << QVariant(QStringLiteral("2.500000")) << QVariant(QStringLiteral("2.5"))
                                 << int(deliveries::StockCover::Exact);
        QTest::newRow("more") << QVariant(QStringLiteral("3")) << QVariant(QStringLiteral("2.5"))
                              << int(deliveries::StockCover::More);
        // A missing stock value is not read as 0, which would make it Short like the first row.
        QTest::newRow("no stock value") << QVariant() << QVariant(QStringLiteral("2.5"))
                                        << int(deliveries::StockCover::Unknown);
    }
    void stockCover()
    {
        QFETCH(QVariant, available);
        QFETCH(QVariant, need);
        QFETCH(int, cover);
        QCOMPARE(int(deliveries::stockCover(available, need)), cover);
    }

    // Only a text without any characters gets the default office; a single space counts as given
    // and comes back untouched, so the value must not be trimmed first.
    void transferCustomsOffice()
    {
        QCOMPARE(deliveries::transferCustomsOffice(QString()), QStringLiteral("873"));
        QCOMPARE(deliveries::transferCustomsOffice(QStringLiteral(" ")), QStringLiteral(" "));
        QCOMPARE(deliveries::transferCustomsOffice(QStringLiteral("ROBV")), QStringLiteral("ROBV"));
    }
};

// Starts the tests with a QCoreApplication only, so they need no display; a test that creates a
// widget would not work in this program.
QTEST_GUILESS_MAIN(TestNeedEditRules)
#include "tst_neededitrules.moc"
