#include "core/Decimal.h"
#include "core/NumberNotation.h"
#include "ValueFixtures.h"

#include <QTest>

#include <stdexcept>

using namespace tarvix;
using namespace tarvix::test;

namespace {

// Restores the process's default locale after a test changed it.
struct DefaultLocaleGuard {
    // A default-constructed QLocale is a copy of the current default, so the guard has to be
    // created before the test calls setDefault.
    QLocale saved;
    // Runs however the test body is left, so a failed row does not pass its locale on to the next
    // one.
    ~DefaultLocaleGuard() { QLocale::setDefault(saved); }
};

} // namespace

class TestNumberNotation : public QObject {
    Q_OBJECT

private slots:
    void flagFollowsLocale()
    {
        QVERIFY(NumberLocale(comma).decimalSeparatorIsNotDot);
        QVERIFY(!NumberLocale(point).decimalSeparatorIsNotDot);
    }

    void parseDotDecimal_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<double>("expected");
        // The dot is the decimal separator even in a comma locale: the result is 12.345, not 12345
        // with a grouping dot.
        QTest::newRow("comma '12.345'") << comma << QVariant("12.345") << 12.345;
        QTest::newRow("comma '12,5'") << comma << QVariant("12,5") << 12.5;
        QTest::newRow("comma '-0.5'") << comma << QVariant("-0.5") << -0.5;
        // Every character after the first "." counts as a decimal: '12.3' / 1000.
        QTest::newRow("comma '1.2.3'") << comma << QVariant("1.2.3") << 0.0123;
        // The blank must not count as a decimal: with two characters after the dot, 125 would be
        // divided by 100 and give 1.25.
        QTest::newRow("comma trailing blank") << comma << QVariant("12.5 ") << 12.5;
        QTest::newRow("comma number") << comma << QVariant(12.5) << 12.5;
        QTest::newRow("comma Decimal") << comma << decimal("-1234.50") << -1234.5;
        QTest::newRow("point Decimal") << point << decimal("0.25") << 0.25;
        // Null, Empty and a single blank count as zero instead of being rejected. Two blanks are
        // different: in the point locale they throw.
        QTest::newRow("comma Null") << comma << null() << 0.0;
        QTest::newRow("comma Empty") << comma << QVariant() << 0.0;
        QTest::newRow("comma single blank") << comma << QVariant(" ") << 0.0;
        QTest::newRow("point '12.5'") << point << QVariant("12.5") << 12.5;
        QTest::newRow("point '1.2e3'") << point << QVariant("1.2e3") << 1200.0;
        QTest::newRow("point Null") << point << null() << 0.0;
    }
    void parseDotDecimal()
    {
        QFETCH(QLocale, locale);
        QFETCH(QVariant, value);
        QFETCH(double, expected);
        QCOMPARE(ParseDotDecimal(value, NumberLocale(locale)), expected);
    }

    void parseDotDecimalRejectsNonNumbers_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("comma 'abc'") << comma << QVariant("abc");
        QTest::newRow("comma '12x'") << comma << QVariant("12x");
        // The comma is accepted as a decimal separator in the comma locale only; here the same
        // text is an error.
        QTest::newRow("point '12,5'") << point << QVariant("12,5");
        QTest::newRow("point two blanks") << point << QVariant("  ");
    }
    void parseDotDecimalRejectsNonNumbers()
    {
        QFETCH(QLocale, locale);
        QFETCH(QVariant, value);
        // Bad text has to throw, because a result of 0.0 could not be told from that of Null.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ParseDotDecimal(value, NumberLocale(locale)));
    }

    void toDotDecimal_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("comma 0.5") << comma << QVariant(0.5) << QVariant("0.5");
        QTest::newRow("comma -1234.56") << comma << QVariant(-1234.56) << QVariant("-1234.56");
        // The sum is stored as 0.30000000000000004, so the text must be rounded to fewer than 17
        // significant digits to read 0.3.
        QTest::newRow("comma 0.1+0.2") << comma << QVariant(0.1 + 0.2) << QVariant("0.3");
        // Large numbers are written out in full, without an exponent.
        QTest::newRow("comma 1e20") << comma << QVariant(1e20) << QVariant("100000000000000000000");
        QTest::newRow("comma integer") << comma << QVariant(42) << QVariant("42");
        QTest::newRow("comma '1234,56'") << comma << QVariant("1234,56") << QVariant("1234.56");
        QTest::newRow("comma '12.5'") << comma << QVariant("12.5") << QVariant("12.5");
        QTest::newRow("comma long without point") << comma << QVariant("12345,67") << QVariant("12345.67");
        // Null stays Null here, whereas ParseDotDecimal turns it into 0.
        QTest::newRow("comma Null") << comma << null() << null();
        // A Decimal keeps its digits and its scale.
        QTest::newRow("comma Decimal") << comma << decimal("-1234.50") << QVariant("-1234.50");
        // 26 digits before the point and 12 after it are far more than a double can hold, so a
        // detour through double would fail this row.
        QTest::newRow("comma Decimal 38 digits") << comma << decimal("12345678901234567890123456.789012345678")
                                                 << QVariant("12345678901234567890123456.789012345678");
        QTest::newRow("comma Decimal zero") << comma << decimal("0.000") << QVariant("0.000");
        // Long texts holding a ".": the last separator is the decimal one, the others are dropped.
        QTest::newRow("comma '1.234,56'") << comma << QVariant("1.234,56") << QVariant("1234.56");
        // The position decides, not the locale: the dot comes last, so it is the decimal separator
        // and the comma is dropped.
        QTest::newRow("comma '1,234.56'") << comma << QVariant("1,234.56") << QVariant("1234.56");
        QTest::newRow("comma '1.234.567,8'") << comma << QVariant("1.234.567,8") << QVariant("1234567.8");
        QTest::newRow("comma '1234.567'") << comma << QVariant("1234.567") << QVariant("1234.567");
        // A dot that occurs twice, with no comma in the text, only groups digits: both go and
        // 1234567 is left. The single dot in '1234.567' stays a decimal one.
        QTest::newRow("comma '1.234.567'") << comma << QVariant("1.234.567") << QVariant("1234567");
        // In the point locale values pass through as they are: the comma is not replaced, and a
        // number is not turned into text.
        QTest::newRow("point '12,5' unchanged") << point << QVariant("12,5") << QVariant("12,5");
        QTest::newRow("point number stays a number") << point << QVariant(0.5) << QVariant(0.5);
    }
    void toDotDecimal()
    {
        QFETCH(QLocale, locale);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        compareValue(ToDotDecimal(value, NumberLocale(locale)), expected);
    }

    void toCommaDecimal_data()
    {
        QTest::addColumn<QLocale>("defaultLocale");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("'12.5'") << comma << QVariant("12.5") << QVariant("12,5");
        // Commas are taken as grouping and dropped before the dot becomes a comma: "1,234.50"
        // turns into "1234.50" and then "1234,50". The default locale makes no difference.
        QTest::newRow("comma '1,234.50'") << comma << QVariant("1,234.50") << QVariant("1234,50");
        QTest::newRow("point '1,234.50'") << point << QVariant("1,234.50") << QVariant("1234,50");
        QTest::newRow("EX") << comma << QVariant("EX") << QVariant("EX");
        // A number is not first written with a comma that would then be dropped.
        QTest::newRow("comma number") << comma << QVariant(12.5) << QVariant("12,5");
        QTest::newRow("point number") << point << QVariant(12.5) << QVariant("12,5");
        QTest::newRow("Decimal") << comma << decimal("-1234.50") << QVariant("-1234,50");
        QTest::newRow("Decimal 38 digits") << point << decimal("12345678901234567890123456.789012345678")
                                           << QVariant("12345678901234567890123456,789012345678");
        // Null, Empty and a single blank keep their kind; none of them becomes a zero or an empty
        // text.
        QTest::newRow("Null untouched") << comma << null() << null();
        QTest::newRow("Empty untouched") << comma << QVariant() << QVariant();
        QTest::newRow("single blank untouched") << comma << QVariant(" ") << QVariant(" ");
    }
    void toCommaDecimal()
    {
        QFETCH(QLocale, defaultLocale);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        DefaultLocaleGuard guard;
        QLocale::setDefault(defaultLocale);
        // ToCommaDecimal changes its argument in place and also returns the result, so it gets a
        // copy of its own and both are compared.
        QVariant argument = value;
        compareValue(ToCommaDecimal(argument), expected);
        compareValue(argument, expected);
    }
};

QTEST_GUILESS_MAIN(TestNumberNotation)
#include "tst_numbernotation.moc"
