#include "core/Decimal.h"

#include <QDate>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <limits>
#include <stdexcept>

using tarvix::Decimal;
using Rounding = Decimal::Rounding;

namespace {

const QString Max = QStringLiteral("340282366920938463463374607431768211455"); // 2^128 - 1

Decimal dec(const QString& text)
{
    const std::optional<Decimal> d = Decimal::fromString(text);
    if (!d)
        qFatal("bad test value %s", qPrintable(text));
    return *d;
}

} // namespace

class TestDecimal : public QObject {
    Q_OBJECT

private slots:
    void parsesAndPrints_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("printed");

        QTest::newRow("zero") << "0" << true << "0";
        QTest::newRow("negative zero") << "-0.00" << true << "0.00";
        QTest::newRow("plus sign, scale kept") << "+1.50" << true << "1.50";
        QTest::newRow("leading zeros") << "007.10" << true << "7.10";
        QTest::newRow("small fraction") << "0.05" << true << "0.05";
        QTest::newRow("negative") << "-123.456" << true << "-123.456";
        QTest::newRow("28 digits") << "9999999999999999999999999999" << true << "9999999999999999999999999999";
        QTest::newRow("28 decimals") << "-0.1234567890123456789012345678" << true << "-0.1234567890123456789012345678";
        QTest::newRow("largest") << Max << true << Max;
        QTest::newRow("29th decimal, tie to even") << "0.12345678901234567890123456785" << true << "0.1234567890123456789012345678";
        QTest::newRow("29th decimal, tie up to even") << "0.12345678901234567890123456775" << true << "0.1234567890123456789012345678";
        QTest::newRow("29th decimal, tie with rest") << "0.123456789012345678901234567850001" << true << "0.1234567890123456789012345679";
        QTest::newRow("decimals dropped to fit 128 bits") << "1234567890123456789012345678901234567.891" << true << "1234567890123456789012345678901234567.89";
        QTest::newRow("rounding carries past 128 bits") << "34028236692093846346337460743176821145.55" << true << "34028236692093846346337460743176821146";

        QTest::newRow("2^128") << "340282366920938463463374607431768211456" << false << "";
        QTest::newRow("40 digits") << "1000000000000000000000000000000000000000" << false << "";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("sign only") << "-" << false << "";
        QTest::newRow("no integer digits") << ".5" << false << "";
        QTest::newRow("no fraction digits") << "5." << false << "";
        QTest::newRow("two points") << "1.2.3" << false << "";
        QTest::newRow("exponent") << "1e5" << false << "";
        QTest::newRow("leading blank") << " 1" << false << "";
        QTest::newRow("trailing blank") << "1 " << false << "";
        QTest::newRow("decimal comma") << "1,5" << false << "";
        QTest::newRow("thousands separator") << "1,000.5" << false << "";
        QTest::newRow("two signs") << "--1" << false << "";
        QTest::newRow("hexadecimal") << "0x10" << false << "";
        QTest::newRow("word") << "abc" << false << "";
        QTest::newRow("trailing letter") << "12a" << false << "";
        QTest::newRow("non-ASCII digit") << QString(QChar(0x0661)) << false << "";
    }
    void parsesAndPrints()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, printed);
        const std::optional<Decimal> d = Decimal::fromString(text);
        QCOMPARE(d.has_value(), valid);
        if (valid)
            QCOMPARE(d->toString(), printed);
    }

    void printsFixedDecimals_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("printed");

        QTest::newRow("padded") << "1.5" << 2 << "1.50";
        QTest::newRow("integer padded") << "2" << 3 << "2.000";
        QTest::newRow("rounded away from zero") << "1.005" << 2 << "1.01";
        QTest::newRow("negative rounded") << "-2.5" << 0 << "-3";
        QTest::newRow("small negative becomes zero") << "-0.004" << 2 << "0.00";
        QTest::newRow("carry into integer") << "9.995" << 2 << "10.00";
        QTest::newRow("beyond the maximum scale") << "0.1" << 30 << "0.100000000000000000000000000000";
    }
    void printsFixedDecimals()
    {
        QFETCH(QString, value);
        QFETCH(int, decimals);
        QFETCH(QString, printed);
        QCOMPARE(dec(value).toString(decimals), printed);
    }

    // The trailing zeros of the scale go; the zeros of the whole part stay.
    void printsShortForm_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("printed");
        QTest::newRow("zeros of the scale") << "1.500" << "1.5";
        QTest::newRow("whole after all") << "12.000" << "12";
        QTest::newRow("whole part's zeros") << "100" << "100";
        QTest::newRow("negative fraction") << "-0.050" << "-0.05";
        QTest::newRow("zero") << "0.00" << "0";
    }
    void printsShortForm()
    {
        QFETCH(QString, value);
        QFETCH(QString, printed);
        QCOMPARE(dec(value).toShortString(), printed);
    }

    void constructsFromIntegers()
    {
        QCOMPARE(Decimal().toString(), QStringLiteral("0"));
        QCOMPARE(Decimal(-5).toString(), QStringLiteral("-5"));
        QCOMPARE(Decimal(std::numeric_limits<qint64>::min()).toString(), QStringLiteral("-9223372036854775808"));
        QCOMPARE(Decimal(std::numeric_limits<quint64>::max()).toString(), QStringLiteral("18446744073709551615"));
    }

    void convertsFromDouble_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("printed");

        QTest::newRow("0.1 is exact") << 0.1 << true << "0.1";
        QTest::newRow("sum with binary error") << 0.1 + 0.2 << true << "0.30000000000000004";
        QTest::newRow("negative") << -2.5 << true << "-2.5";
        QTest::newRow("negative zero") << -0.0 << true << "0";
        QTest::newRow("large integer") << 1e20 << true << "100000000000000000000";
        // The shortest digits that read back as the same double, not its exact binary value.
        QTest::newRow("1e23") << 1e23 << true << "100000000000000000000000";
        QTest::newRow("1.5e38") << 1.5e38 << true << "150000000000000000000000000000000000000";
        QTest::newRow("1.2345e-20") << 1.2345e-20 << true << "0.000000000000000000012345";
        QTest::newRow("halfway below the 28th decimal") << 1.5e-28 << true << "0.0000000000000000000000000002";
        QTest::newRow("smallest subnormal") << 5e-324 << true << "0.0000000000000000000000000000";
        QTest::newRow("below the smallest decimal") << 1e-30 << true << "0.0000000000000000000000000000";
        QTest::newRow("one third") << 1.0 / 3 << true << "0.3333333333333333";
        QTest::newRow("too large") << 1e39 << false << "";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false << "";
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << false << "";
    }
    void convertsFromDouble()
    {
        QFETCH(double, value);
        QFETCH(bool, valid);
        QFETCH(QString, printed);
        const std::optional<Decimal> d = Decimal::fromDouble(value);
        QCOMPARE(d.has_value(), valid);
        if (valid)
            QCOMPARE(d->toString(), printed);
    }

    // A number of at most 15 significant digits, at any scale up to 15, becomes the double its
    // digits read as, and that double becomes the number again in its shortest digits: a sweep
    // of numbers of every length and scale, checked against reading and printing the text.
    void shortNumbersRoundTripThroughDouble()
    {
        QRandomGenerator random(20261218);
        for (int i = 0; i < 20000; ++i) {
            const int digits = 1 + i % 15;
            const int scale = int(random.bounded(16));
            QString text = QString::number(random.bounded(quint64(1), quint64(std::pow(10.0, digits))));
            if (scale > 0) {
                text = QString(qMax(0, scale - int(text.size()) + 1), u'0') + text;
                text.insert(text.size() - scale, u'.');
            }
            if (i % 3 == 0)
                text.prepend(u'-');
            const Decimal number = dec(text);
            const double real = text.toDouble();
            QCOMPARE(number.toDouble(), real);
            const std::optional<Decimal> back = Decimal::fromDouble(real);
            QVERIFY2(back && back->toString() == number.toShortString(), qPrintable(text));
        }
    }

    void convertsToDouble()
    {
        QCOMPARE(dec(QStringLiteral("0.1")).toDouble(), 0.1);
        QCOMPARE(dec(QStringLiteral("-123.456")).toDouble(), -123.456);
        QCOMPARE(dec(Max).toDouble(), std::ldexp(1.0, 128));
    }

    void convertsFromVariant_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("printed");

        QTest::newRow("invalid") << QVariant() << false << "";
        QTest::newRow("database null") << QVariant(QMetaType::fromType<double>()) << false << "";
        QTest::newRow("int") << QVariant(42) << true << "42";
        QTest::newRow("long long") << QVariant(std::numeric_limits<qlonglong>::min()) << true << "-9223372036854775808";
        QTest::newRow("unsigned long long") << QVariant(std::numeric_limits<qulonglong>::max()) << true << "18446744073709551615";
        QTest::newRow("double") << QVariant(0.1) << true << "0.1";
        QTest::newRow("float") << QVariant(0.1f) << true << "0.1";
        QTest::newRow("float 1e23") << QVariant(1e23f) << true << "100000000000000000000000";
        QTest::newRow("text") << QVariant(QStringLiteral("1.50")) << true << "1.50";
        QTest::newRow("bytes") << QVariant(QByteArray("-2.5")) << true << "-2.5";
        QTest::newRow("text in comma notation") << QVariant(QStringLiteral("1,50")) << false << "";
        QTest::newRow("empty text") << QVariant(QString()) << false << "";
        QTest::newRow("date") << QVariant(QDate(2024, 1, 1)) << false << "";
        QTest::newRow("bool") << QVariant(true) << false << "";
        QTest::newRow("decimal") << dec(QStringLiteral("7.250")).toVariant() << true << "7.250";
    }
    void convertsFromVariant()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, valid);
        QFETCH(QString, printed);
        const std::optional<Decimal> d = Decimal::fromVariant(value);
        QCOMPARE(d.has_value(), valid);
        if (valid)
            QCOMPARE(d->toString(), printed);
    }

    void travelsInVariant()
    {
        const QVariant v = dec(QStringLiteral("-1.50")).toVariant();
        QCOMPARE(v.metaType(), QMetaType::fromType<Decimal>());
        QCOMPARE(v.value<Decimal>().toString(), QStringLiteral("-1.50"));
        QCOMPARE(v.toString(), QStringLiteral("-1.50"));
        QCOMPARE(v.toDouble(), -1.5);
    }

    // A Decimal in a QVariant (a NUMERIC read from PostgreSQL) converts to whole numbers and
    // flags as a double does: rounded half away from zero, nonzero is true; a number beyond the
    // whole type's range does not convert.
    void convertsToWholeNumbersInVariant_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("fitsInt");
        QTest::addColumn<qlonglong>("whole");
        QTest::addColumn<bool>("flag");
        QTest::newRow("whole") << "12" << true << 12LL << true;
        QTest::newRow("half up") << "2.5" << true << 3LL << true;
        QTest::newRow("negative half") << "-2.5" << true << -3LL << true;
        QTest::newRow("zero of scale 6") << "0.000000" << true << 0LL << false;
        QTest::newRow("beyond int") << "9876543210123.123456" << false << 9876543210123LL << true;
    }
    void convertsToWholeNumbersInVariant()
    {
        QFETCH(QString, value);
        QFETCH(bool, fitsInt);
        QFETCH(qlonglong, whole);
        QFETCH(bool, flag);
        const QVariant v = dec(value).toVariant();
        bool ok = false;
        QCOMPARE(v.toLongLong(&ok), whole);
        QVERIFY(ok);
        const int asInt = v.toInt(&ok);
        QCOMPARE(ok, fitsInt);
        if (fitsInt)
            QCOMPARE(asInt, int(whole));
        QCOMPARE(v.toBool(), flag);
    }

    void computes_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QChar>("op");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("result");

        QTest::newRow("carry to the 29th digit") << "9999999999999999999999999999" << QChar('+') << "1" << "10000000000000000000000000000";
        QTest::newRow("carry across 32 bits") << "4294967295" << QChar('+') << "1" << "4294967296";
        QTest::newRow("carry across 64 bits") << "18446744073709551615" << QChar('+') << "1" << "18446744073709551616";
        QTest::newRow("scales aligned") << "1.5" << QChar('+') << "2.25" << "3.75";
        QTest::newRow("larger scale kept") << "-5" << QChar('+') << "3.000" << "-2.000";
        QTest::newRow("28 decimals plus integer") << "0.0000000000000000000000000001" << QChar('+') << "12345678901" << "12345678901.0000000000000000000000000001";
        QTest::newRow("difference to zero") << "1.50" << QChar('-') << "1.5" << "0.00";
        QTest::newRow("difference changes sign") << "0.1" << QChar('-') << "0.3" << "-0.2";
        QTest::newRow("borrow across 64 bits") << "18446744073709551616" << QChar('-') << "1" << "18446744073709551615";
        QTest::newRow("sum beyond 128 bits drops a decimal") << "340282366920938463463374607431768211.455" << QChar('+') << "340282366920938463463374607431768211.455" << "680564733841876926926749214863536422.91";

        QTest::newRow("product scales add") << "1.1" << QChar('*') << "1.1" << "1.21";
        QTest::newRow("product sign") << "-0.5" << QChar('*') << "0.2" << "-0.10";
        QTest::newRow("product of 64-bit maxima") << "18446744073709551615" << QChar('*') << "18446744073709551615" << "340282366920938463426481119284349108225";
        QTest::newRow("product beyond 28 decimals, tie to even") << "0.00000000000001" << QChar('*') << "0.000000000000025" << "0.0000000000000000000000000002";
        QTest::newRow("product beyond 128 bits rounded to fit") << "1234567890123456789.123456789" << QChar('*') << "1000000000000000000.5" << "1234567890123456789740740734061728394.56";

        QTest::newRow("one third") << "1" << QChar('/') << "3" << "0.3333333333333333333333333333";
        QTest::newRow("two thirds") << "2" << QChar('/') << "3" << "0.6666666666666666666666666667";
        QTest::newRow("exact quotient") << "1" << QChar('/') << "4" << "0.25";
        QTest::newRow("dividend scale kept") << "1.50" << QChar('/') << "1" << "1.50";
        QTest::newRow("negative quotient") << "-7" << QChar('/') << "2" << "-3.5";
        QTest::newRow("divisor with decimals") << "100" << QChar('/') << "0.001" << "100000";
        QTest::newRow("zero dividend") << "0.00" << QChar('/') << "3" << "0.00";
        QTest::newRow("divisor of several limbs") << "1000000000000000000000" << QChar('/') << "98765432109876543210.987654321" << "10.1249999988609375000142382813";
        QTest::newRow("divisor wider than 64 bits, exact") << Max << QChar('/') << "18446744073709551617" << "18446744073709551615";
        QTest::newRow("wide quotient keeps what fits") << Max << QChar('/') << "7" << "48611766702991209066196372490252601636";
        QTest::newRow("wide quotient rounded") << Max << QChar('/') << "3.5" << "97223533405982418132392744980505203273";
    }
    void computes()
    {
        QFETCH(QString, a);
        QFETCH(QChar, op);
        QFETCH(QString, b);
        QFETCH(QString, result);
        const Decimal x = dec(a);
        const Decimal y = dec(b);
        Decimal r;
        switch (op.unicode()) {
        case '+': r = x + y; break;
        case '-': r = x - y; break;
        case '*': r = x * y; break;
        default: r = x / y; break;
        }
        QCOMPARE(r.toString(), result);
    }

    void dividesToDecimals_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<Rounding>("mode");
        QTest::addColumn<QString>("result");

        QTest::newRow("1/3 to 28") << "1" << "3" << 28 << Rounding::HalfEven << "0.3333333333333333333333333333";
        QTest::newRow("2/3 half even") << "2" << "3" << 2 << Rounding::HalfEven << "0.67";
        QTest::newRow("2/3 toward zero") << "2" << "3" << 2 << Rounding::TowardZero << "0.66";
        QTest::newRow("-2/3 away") << "-2" << "3" << 2 << Rounding::HalfAwayFromZero << "-0.67";
        QTest::newRow("exact tie to even") << "1" << "8" << 2 << Rounding::HalfEven << "0.12";
        QTest::newRow("exact tie away") << "1" << "8" << 2 << Rounding::HalfAwayFromZero << "0.13";
        QTest::newRow("just above a tie") << "1.0000001" << "8" << 2 << Rounding::HalfEven << "0.13";
        QTest::newRow("padded to the decimals") << "7" << "7" << 2 << Rounding::HalfEven << "1.00";
        QTest::newRow("to whole units") << "10" << "4" << 0 << Rounding::HalfEven << "2";
        QTest::newRow("wide operands") << "123456789012345678901234567890" << "98765432109876543210.987654321" << 6 << Rounding::HalfAwayFromZero << "1249999988.609375";
        QTest::newRow("fewer decimals than the dividend") << "1.23456" << "2" << 2 << Rounding::HalfAwayFromZero << "0.62";
    }
    void dividesToDecimals()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, decimals);
        QFETCH(Rounding, mode);
        QFETCH(QString, result);
        QCOMPARE(dec(a).divide(dec(b), decimals, mode).toString(), result);
    }

    void rounds_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("halfEven");
        QTest::addColumn<QString>("halfAway");
        QTest::addColumn<QString>("towardZero");

        QTest::newRow("2.5") << "2.5" << 0 << "2" << "3" << "2";
        QTest::newRow("-2.5") << "-2.5" << 0 << "-2" << "-3" << "-2";
        QTest::newRow("3.5") << "3.5" << 0 << "4" << "4" << "3";
        QTest::newRow("1.005") << "1.005" << 2 << "1.00" << "1.01" << "1.00";
        QTest::newRow("0.125") << "0.125" << 2 << "0.12" << "0.13" << "0.12";
        QTest::newRow("above the half") << "2.5001" << 0 << "3" << "3" << "2";
        QTest::newRow("-0.5 gives zero without sign") << "-0.5" << 0 << "0" << "-1" << "0";
        QTest::newRow("carry") << "9.995" << 2 << "10.00" << "10.00" << "9.99";
        QTest::newRow("fewer decimals kept") << "1.5" << 4 << "1.5" << "1.5" << "1.5";
        QTest::newRow("largest value") << "34028236692093846346337460743176821145.5" << 0
                                       << "34028236692093846346337460743176821146" << "34028236692093846346337460743176821146"
                                       << "34028236692093846346337460743176821145";
    }
    void rounds()
    {
        QFETCH(QString, value);
        QFETCH(int, decimals);
        QFETCH(QString, halfEven);
        QFETCH(QString, halfAway);
        QFETCH(QString, towardZero);
        const Decimal d = dec(value);
        QCOMPARE(d.round(decimals, Rounding::HalfEven).toString(), halfEven);
        QCOMPARE(d.round(decimals, Rounding::HalfAwayFromZero).toString(), halfAway);
        QCOMPARE(d.round(decimals, Rounding::TowardZero).toString(), towardZero);
    }

    void compares_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");

        QTest::newRow("different scales, equal") << "1.50" << "1.5" << 0;
        QTest::newRow("negative zero") << "-0.00" << "0" << 0;
        QTest::newRow("last decimal") << "1.5" << "1.51" << -1;
        QTest::newRow("signs") << "-1" << "0.001" << -1;
        QTest::newRow("negatives") << "-2.4" << "-2.5" << 1;
        QTest::newRow("scale beats digits") << "10.0" << "9.99" << 1;
        QTest::newRow("smallest against zero") << "0.0000000000000000000000000001" << "0" << 1;
        QTest::newRow("wide values") << Max << "34028236692093846346337460743176821145.5" << 1;
    }
    void compares()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        const Decimal x = dec(a);
        const Decimal y = dec(b);
        QCOMPARE(x == y, order == 0);
        QCOMPARE(x < y, order < 0);
        QCOMPARE(x > y, order > 0);
        QCOMPARE(y < x, order > 0);
        if (order == 0)
            QCOMPARE(qHash(x), qHash(y));
    }

    void signsAndMagnitudes()
    {
        const Decimal d = dec(QStringLiteral("-1.50"));
        QCOMPARE(d.sign(), -1);
        QCOMPARE((-d).toString(), QStringLiteral("1.50"));
        QCOMPARE(d.abs().toString(), QStringLiteral("1.50"));
        QCOMPARE(d.scale(), 2);
        QVERIFY(!d.isZero());

        const Decimal zero = dec(QStringLiteral("0.00"));
        QVERIFY(zero.isZero());
        QCOMPARE(zero.sign(), 0);
        QCOMPARE((-zero).toString(), QStringLiteral("0.00"));
        QVERIFY(d + 2 == dec(QStringLiteral("0.5")));
    }

    void reportsErrors()
    {
        const Decimal max = dec(Max);
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, max + 1);
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, -max - 1);
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, max * 10);
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, dec(QStringLiteral("18446744073709551616")) * dec(QStringLiteral("18446744073709551616")));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, dec(QStringLiteral("12345678901234567890.123456789")) * dec(QStringLiteral("98765432109876543210.987654321")));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, max / dec(QStringLiteral("0.5")));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, max.divide(3, 2, Rounding::HalfEven));

        QVERIFY_THROWS_EXCEPTION(std::domain_error, Decimal(1) / Decimal());
        QVERIFY_THROWS_EXCEPTION(std::domain_error, Decimal(0).divide(dec(QStringLiteral("0.00")), 2, Rounding::HalfEven));

        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Decimal(1).round(-1, Rounding::HalfEven));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Decimal(1).divide(3, 29, Rounding::HalfEven));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Decimal(1).toString(-1));
    }
};

QTEST_GUILESS_MAIN(TestDecimal)
#include "tst_decimal.moc"
