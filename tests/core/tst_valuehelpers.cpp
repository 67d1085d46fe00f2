/*
 * Table-driven checks of helpers that replace missing, zero or exempt values, round, split a text
 * and read its leading number. A function ending in _data fills a table, and Qt Test then runs the
 * slot of the same name once for each row, where QFETCH takes the columns by name and type. Values
 * travel as QVariant, so that an invalid value, a typed null, a text, a double and a Decimal can
 * stand in one column. Where the notation of a text matters, the locale is a column too, with
 * comma or point as the decimal sign.
 */
#include "core/Decimal.h"
#include "core/ValueHelpers.h"
#include "ValueFixtures.h"

#include <QDate>
#include <QTest>

#include <limits>

using namespace tarvix;
using namespace tarvix::test;

namespace {

// A null that still has the type double; RoundTo gives it back as it is, while an invalid QVariant
// becomes 0.0.
QVariant nullNumber() { return QVariant(QMetaType(QMetaType::Double)); }
QVariant empty() { return QVariant(); }
// A value that is no single value; the tests below expect it to count as missing and to give way
// to the default.
QVariant list() { return QVariantList{1, 2}; }

} // namespace

class TestValueHelpers : public QObject {
    Q_OBJECT

private slots:
    void isMissing_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("missing");
        QTest::newRow("Empty") << empty() << true;
        QTest::newRow("Null") << null() << true;
        QTest::newRow("empty text") << QVariant(QString()) << true;
        // Just one blank counts as missing. Two blanks or a tab do not, so the rule is no trimming
        // of white space.
        QTest::newRow("single blank") << QVariant(" ") << true;
        QTest::newRow("two blanks") << QVariant("  ") << false;
        QTest::newRow("tab") << QVariant("\t") << false;
        QTest::newRow("zero") << QVariant(0) << false;
        QTest::newRow("Decimal zero") << decimal("0.00") << false;
        QTest::newRow("text zero") << QVariant("0") << false;
        QTest::newRow("date") << QVariant(QDate(2024, 3, 1)) << false;
        QTest::newRow("list") << list() << true;
    }
    void isMissing()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, missing);
        QCOMPARE(tarvix::isMissing(value), missing);
    }

    void nullToDefault_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        // Unlike isMissing(), which calls a single blank missing, NullToDefault keeps it.
        QTest::newRow("single blank kept") << QVariant(" ") << QVariant(" ");
        QTest::newRow("Null") << null() << QVariant("def");
        QTest::newRow("Empty") << empty() << QVariant("def");
        QTest::newRow("empty text") << QVariant("") << QVariant("def");
        QTest::newRow("zero kept") << QVariant(0) << QVariant(0);
        QTest::newRow("Decimal zero kept") << decimal("0.00") << decimal("0.00");
        QTest::newRow("text kept") << QVariant("abc") << QVariant("abc");
        QTest::newRow("list") << list() << QVariant("def");
    }
    void nullToDefault()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        compareValue(NullToDefault(value, QVariant("def")), expected);
    }

    void zeroToDefault_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("defaultValue");
        QTest::addColumn<QVariant>("expected");
        // A half is not zero in any notation.
        QTest::newRow("comma '0,50'") << comma << QVariant("0,50") << QVariant(0) << QVariant("0,50");
        QTest::newRow("comma 0.5") << comma << QVariant(0.5) << QVariant(0) << QVariant(0.5);
        // Were the point to end the number in a comma locale, the text would read as 0 and the
        // default 0 would come back instead of "0.5".
        QTest::newRow("comma '0.5' point text") << comma << QVariant("0.5") << QVariant(0) << QVariant("0.5");
        QTest::newRow("point '0.5'") << point << QVariant("0.5") << QVariant(0) << QVariant("0.5");
        QTest::newRow("comma '0,00'") << comma << QVariant("0,00") << QVariant(7) << QVariant(7);
        QTest::newRow("point '0.00'") << point << QVariant("0.00") << QVariant(7) << QVariant(7);
        QTest::newRow("number 0") << comma << QVariant(0.0) << QVariant(7) << QVariant(7);
        // Neither the sign nor the two decimals matter: minus zero is zero and gives way to 7.
        QTest::newRow("Decimal 0.00") << comma << decimal("-0.00") << QVariant(7) << QVariant(7);
        QTest::newRow("Decimal 0.5") << comma << decimal("0.50") << QVariant(7) << decimal("0.50");
        // Far below what a double tells apart from zero in a sum, but not zero.
        QTest::newRow("Decimal 28th decimal")
            << comma << decimal("0.0000000000000000000000000001") << QVariant(7) << decimal("0.0000000000000000000000000001");
        QTest::newRow("'12'") << comma << QVariant("12") << QVariant(0) << QVariant("12");
        QTest::newRow("'1234,56'") << comma << QVariant("1234,56") << QVariant(0) << QVariant("1234,56");
        QTest::newRow("single blank") << comma << QVariant(" ") << QVariant("x") << QVariant("x");
        // No number leads this text, so it counts as zero and the default takes its place.
        QTest::newRow("'abc'") << comma << QVariant("abc") << QVariant("x") << QVariant("x");
        // Not a number in the point locale: the leading number decides.
        QTest::newRow("point '0,5'") << point << QVariant("0,5") << QVariant("x") << QVariant("x");
        // The whole text is no number, but 12 leads it, which is not zero; the text comes back
        // whole, not cut down to 12.
        QTest::newRow("'12abc'") << point << QVariant("12abc") << QVariant("x") << QVariant("12abc");
        QTest::newRow("Null") << comma << null() << QVariant("x") << QVariant("x");
        QTest::newRow("Empty") << comma << empty() << QVariant("x") << QVariant("x");
        QTest::newRow("empty text") << comma << QVariant("") << QVariant("x") << QVariant("x");
        QTest::newRow("list") << comma << list() << QVariant("x") << QVariant("x");
    }
    void zeroToDefault()
    {
        QFETCH(QLocale, locale);
        QFETCH(QVariant, value);
        QFETCH(QVariant, defaultValue);
        QFETCH(QVariant, expected);
        compareValue(ZeroToDefault(value, defaultValue, locale), expected);
    }

    void exemptToDefault_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        // Just the exact text "EX" is exempt: other case or a blank in front leaves the value as
        // it was.
        QTest::newRow("EX") << QVariant("EX") << QVariant(0);
        QTest::newRow("Ex") << QVariant("Ex") << QVariant("Ex");
        QTest::newRow("ex") << QVariant("ex") << QVariant("ex");
        QTest::newRow("blank EX") << QVariant(" EX") << QVariant(" EX");
        QTest::newRow("Null stays Null") << null() << null();
        QTest::newRow("number") << QVariant(5) << QVariant(5);
        QTest::newRow("Decimal") << decimal("5.10") << decimal("5.10");
        // A list gives the default although it is no "EX", whereas Null above passes through.
        QTest::newRow("list") << list() << QVariant(0);
    }
    void exemptToDefault()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        compareValue(ExemptToDefault(value, QVariant(0)), expected);
    }

    void roundTo_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QVariant>("expected");
        // Halves go away from zero, on both sides: 2.5 gives 3 and -2.5 gives -3.
        QTest::newRow("2.5") << point << QVariant(2.5) << 0 << QVariant(3.0);
        QTest::newRow("-2.5") << point << QVariant(-2.5) << 0 << QVariant(-3.0);
        QTest::newRow("2.4999") << point << QVariant(2.4999) << 0 << QVariant(2.0);
        // The binary product decides: 1.005 * 100 is 100.49999999999999.
        QTest::newRow("1.005") << point << QVariant(1.005) << 2 << QVariant(1.0);
        // 0.285 * 100 is 28.499999999999996 as a double, below the half, so it goes down to 28 and
        // gives 0.28.
        QTest::newRow("0.285") << point << QVariant(0.285) << 2 << QVariant(0.28);
        // 0.125 is exact in binary and 0.125 * 100 is exactly 12.5, a true half, so it goes up to
        // 13.
        QTest::newRow("0.125") << point << QVariant(0.125) << 2 << QVariant(0.13);
        QTest::newRow("-0.125") << point << QVariant(-0.125) << 2 << QVariant(-0.13);
        QTest::newRow("1234.5678") << point << QVariant(1234.5678) << 2 << QVariant(1234.57);
        // An integer comes back as a double, even with nothing to round.
        QTest::newRow("integer") << point << QVariant(7) << 0 << QVariant(7.0);
        QTest::newRow("comma text") << comma << QVariant("2,5") << 0 << QVariant(3.0);
        QTest::newRow("point text in comma locale") << comma << QVariant("-2.5") << 0 << QVariant(-3.0);
        QTest::newRow("point text") << point << QVariant("2.5") << 0 << QVariant(3.0);
        // An invalid value is rounded as zero, but the typed null in the next row stays null.
        QTest::newRow("Empty") << point << empty() << 2 << QVariant(0.0);
        QTest::newRow("Null") << point << nullNumber() << 2 << nullNumber();
        QTest::newRow("'abc'") << comma << QVariant("abc") << 2 << QVariant("abc");
        // A leading number is not enough here, unlike in ZeroToDefault: a text that is no number
        // as a whole is returned unchanged.
        QTest::newRow("'12abc'") << comma << QVariant("12abc") << 2 << QVariant("12abc");
        QTest::newRow("comma text in point locale") << point << QVariant("2,5") << 0 << QVariant("2,5");
        // 1e300 * 1e20 lies past the largest double, about 1.8e308, so scaling would give
        // infinity; the value is handed back untouched.
        QTest::newRow("overflow unchanged") << point << QVariant(1e300) << 20 << QVariant(1e300);
        // A Decimal is rounded exactly and stays a Decimal: 1.005 is a half, not 1.00499...
        QTest::newRow("Decimal 1.005") << point << decimal("1.005") << 2 << decimal("1.01");
        QTest::newRow("Decimal -0.125") << point << decimal("-0.125") << 2 << decimal("-0.13");
        // With one decimal and two asked for, there is nothing to round.
        QTest::newRow("Decimal fewer decimals") << point << decimal("2.5") << 2 << decimal("2.5");
        QTest::newRow("Decimal 38 digits")
            << point << decimal("1234567890123456789012345678.9012345678") << 2 << decimal("1234567890123456789012345678.90");
        // The digits are 2^128 - 1. With 0 decimals the value must come back without an overflow
        // on the way.
        QTest::newRow("Decimal at the top") << point << decimal("340282366920938463463374607431768211455") << 0
                                            << decimal("340282366920938463463374607431768211455");
    }
    void roundTo()
    {
        QFETCH(QLocale, locale);
        QFETCH(QVariant, value);
        QFETCH(int, decimals);
        QFETCH(QVariant, expected);
        // The cast keeps eight bits, so the decimals in the table have to stay between 0 and 255.
        compareValue(RoundTo(value, quint8(decimals), locale), expected);
    }

    void splitToArray_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("a,b") << "a,b" << "," << QStringList{"a", "b"};
        QTest::newRow("a,,b") << "a,,b" << "," << QStringList{"a", "", "b"};
        QTest::newRow(",a") << ",a" << "," << QStringList{"", "a"};
        // An empty text gives one empty piece, not an empty list.
        QTest::newRow("empty text") << "" << "," << QStringList{""};
        QTest::newRow("a|b|") << "a|b|" << "|" << QStringList{"a", "b", ""};
        QTest::newRow("CR LF") << "line one\r\nline two" << "\r\n" << QStringList{"line one", "line two"};
        QTest::newRow("case-sensitive") << "aXbxc" << "x" << QStringList{"aXb", "c"};
        // An empty separator splits nothing: the whole text is the one piece.
        QTest::newRow("empty separator") << "a,b" << "" << QStringList{"a,b"};
    }
    void splitToArray()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(QStringList, pieces);
        // The entries put in beforehand must be gone afterwards, which shows that SplitToArray
        // replaces the list and does not append to it.
        QStringList parts{"left", "over", "from", "before"};
        QCOMPARE(SplitToArray(parts, text, separator), pieces.size());
        // The list is one longer than the returned count, since index 0 holds an empty text and
        // the pieces start at 1: "a,b" returns 2 and leaves "", "a", "b".
        QCOMPARE(parts.size(), pieces.size() + 1);
        QCOMPARE(parts.first(), QString(""));
        QCOMPARE(parts.mid(1), pieces);
    }

    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        // A comma ends the number, whatever the locale; LeadingNumber takes none.
        QTest::newRow("12,5") << "12,5" << 12.0;
        QTest::newRow("0,5") << "0,5" << 0.0;
        QTest::newRow("abc") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("1 234") << "1 234" << 1234.0;
        // Blanks, tabs and line feeds are skipped even inside the number, so this reads as -12.5e2
        // and stops at the x: -1250.
        QTest::newRow("blanks tabs line feeds") << " \t-1\n2.5e 2x" << -1250.0;
        // A carriage return, unlike a line feed, ends the number.
        QTest::newRow("CR stops") << "1\r2" << 1.0;
        QTest::newRow("D exponent") << "1.5D3" << 1500.0;
        QTest::newRow("negative exponent") << "25e-1" << 2.5;
        // An exponent sign without digits is dropped and the 12 before it stands.
        QTest::newRow("exponent without digits") << "12E+" << 12.0;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        QTest::newRow(".5") << "-.5" << -0.5;
        QTest::newRow("plus") << "+7" << 7.0;
        QTest::newRow("sign only") << "-" << 0.0;
        QTest::newRow("point only") << "." << 0.0;
        QTest::newRow("two signs") << "--5" << 0.0;
        QTest::newRow("hex") << "&HfF" << 255.0;
        QTest::newRow("hex stops") << "&h1G" << 1.0;
        // Octal: 1 * 8 + 7 is 15. In the next row the 8 is no octal digit, so the reading stops
        // after the 1.
        QTest::newRow("octal") << "&O17" << 15.0;
        QTest::newRow("octal stops at 8") << "&o18" << 1.0;
        QTest::newRow("other prefix") << "&X1" << 0.0;
        QTest::newRow("overflow") << "1e400" << std::numeric_limits<double>::infinity();
        QTest::newRow("underflow") << "1e-400" << 0.0;
        // Too many digits overflow to infinity just as a large exponent does. The last row shows
        // that the value decides and not the length: 400 zeros are 0.
        QTest::newRow("400 digits") << QString(400, u'9') << std::numeric_limits<double>::infinity();
        QTest::newRow("400 digits negative") << QStringLiteral("-") + QString(400, u'9') << -std::numeric_limits<double>::infinity();
        QTest::newRow("400 digits and a fraction") << QString(400, u'9') + QStringLiteral(".5") << std::numeric_limits<double>::infinity();
        QTest::newRow("400 zeros") << QString(400, u'0') << 0.0;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        // QCOMPARE allows doubles a small relative difference, but an expected zero needs an exact
        // zero and an infinity needs the same sign.
        QCOMPARE(LeadingNumber(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestValueHelpers)
#include "tst_valuehelpers.moc"
