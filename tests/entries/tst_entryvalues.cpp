/*
 * Checks how an import line's value is worked out in currency and in lei, and how a total is split
 * over lines in proportion to weights. Qt Test runs the slot ending in _data first and then the
 * test of the same name once per row, so the column names and types must match the QFETCH calls.
 * Numbers stay text until Decimal parses them, which keeps binary floating point out of both
 * inputs and expected results.
 */
#include "entries/logic/EntryValues.h"
#include "core/Decimal.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::entries;

namespace {

// The text must be a valid decimal, because the parsed result is dereferenced unchecked.
Decimal valuesNumber(const char* text)
{
    return *Decimal::fromString(QString::fromLatin1(text));
}

// Keeps the order, since shares are compared with their weights by position; an empty list stays
// empty.
QList<Decimal> valuesNumbers(const QStringList& texts)
{
    QList<Decimal> numbers;
    for (const QString& text : texts)
        numbers << *Decimal::fromString(text);
    return numbers;
}

} // namespace

// The worked examples of docs/rules.md, "Import entry values and redistribution".
class TestEntryValues : public QObject {
    Q_OBJECT

private slots:
    void currencyValue_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("value");
        QTest::newRow("2.5 T at 400") << "2.5"
                                      << "400" << 2 << "1000";
        // 3 x 33.333333 = 99.999999, which rounds to 100; a price cut to 2 decimals first would
        // give 99.99.
        QTest::newRow("price kept to 6 decimals") << "3"
                                                  << "33.333333" << 2 << "100";
        QTest::newRow("a half goes up") << "1"
                                        << "0.125" << 2 << "0.13";
        QTest::newRow("no decimals") << "3"
                                     << "33.333333" << 0 << "100";
    }
    void currencyValue()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(int, decimals);
        QFETCH(QString, value);
        QCOMPARE(lineCurrencyValue(*Decimal::fromString(quantity), *Decimal::fromString(price), decimals),
                 *Decimal::fromString(value));
    }

    void leiValue_data()
    {
        QTest::addColumn<QString>("currencyValue");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("lei");
        QTest::newRow("1000 EUR") << "1000"
                                  << "4.9735" << 2 << "4973.5";
        // 250 x 4.9735 = 1243.375, a tie at 2 decimals; the next row rounds the same product to
        // 1243.
        QTest::newRow("a half goes up") << "250"
                                        << "4.9735" << 2 << "1243.38";
        QTest::newRow("whole lei") << "250"
                                   << "4.9735" << 0 << "1243";
        // Ties round away from zero: -1243.375 becomes -1243.38, not -1243.37.
        QTest::newRow("a negative half goes down") << "-250"
                                                   << "4.9735" << 2 << "-1243.38";
    }
    void leiValue()
    {
        QFETCH(QString, currencyValue);
        QFETCH(QString, rate);
        QFETCH(int, decimals);
        QFETCH(QString, lei);
        QCOMPARE(lineLeiValue(*Decimal::fromString(currencyValue), *Decimal::fromString(rate), decimals),
                 *Decimal::fromString(lei));
    }

    // The shares add up to the total exactly; the remainder sits on the line with the largest
    // weight, the first of them on a tie.
    void shares_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("weights");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QStringList>("shares"); // empty: no proportion to share by
        QTest::newRow("equal weights, remainder first")
            << "100" << QStringList{"1", "1", "1"} << 3 << QStringList{"33.334", "33.333", "33.333"};
        // The rounded shares 1, 4, 4 add up to 9, so the missing 1 goes to the second line.
        QTest::newRow("remainder on the largest, first of a tie")
            << "10" << QStringList{"1", "3", "3"} << 0 << QStringList{"1", "5", "4"};
        // Rounding gives 18.519, 4.63 and 1.852, together 25.001, so 0.001 comes off the first
        // line.
        QTest::newRow("net by value, remainder taken off")
            << "25" << QStringList{"1000", "250", "100"} << 3 << QStringList{"18.518", "4.63", "1.852"};
        QTest::newRow("net by base quantity")
            << "13" << QStringList{"2500", "10", "3"} << 3 << QStringList{"12.932", "0.052", "0.016"};
        QTest::newRow("transport in lei by value")
            << "450" << QStringList{"1000", "250", "100"} << 2 << QStringList{"333.34", "83.33", "33.33"};
        QTest::newRow("a total of 0") << "0" << QStringList{"1", "2"} << 3 << QStringList{"0", "0"};
        QTest::newRow("a line of weight 0 gets 0") << "7" << QStringList{"0", "2"} << 3 << QStringList{"0", "7"};
        QTest::newRow("no lines") << "10" << QStringList{} << 3 << QStringList{};
        QTest::newRow("all weights 0") << "10" << QStringList{"0", "0"} << 3 << QStringList{};
        // One negative weight rules out the split, even though the weights add up to 4.
        QTest::newRow("a negative weight") << "10" << QStringList{"5", "-1"} << 3 << QStringList{};
    }
    void shares()
    {
        QFETCH(QString, total);
        QFETCH(QStringList, weights);
        QFETCH(int, decimals);
        QFETCH(QStringList, shares);
        const auto result = shareByWeight(*Decimal::fromString(total), valuesNumbers(weights), decimals);
        // An empty expected list means no result at all, so a returned empty list would fail here,
        // even for no lines. The early return keeps the missing result from being dereferenced
        // below.
        if (shares.isEmpty()) {
            QVERIFY(!result);
            return;
        }
        QVERIFY(result);
        QCOMPARE(*result, valuesNumbers(shares));
    }

    void addedAmount()
    {
        QCOMPARE(addedAmountInLei(valuesNumber("100"), valuesNumber("4.5"), 2), valuesNumber("450"));
        // 33.33 x 4.9735 = 165.766755, rounded to 165.77.
        QCOMPARE(addedAmountInLei(valuesNumber("33.33"), valuesNumber("4.9735"), 2), valuesNumber("165.77"));
    }
};

QTEST_APPLESS_MAIN(TestEntryValues)
#include "tst_entryvalues.moc"
