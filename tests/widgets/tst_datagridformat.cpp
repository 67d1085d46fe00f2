#include "core/Decimal.h"
#include "widgets/GridNumberFormat.h"
#include "widgets/GridValueParser.h"

#include <QDate>
#include <QTest>

using namespace tarvix;
using namespace tarvix::ui;

namespace {

const QLocale kRo(QLocale::Romanian, QLocale::Romania);
const QLocale kUs(QLocale::English, QLocale::UnitedStates);

QVariant decimal(const char* text)
{
    return Decimal::fromString(QString::fromLatin1(text))->toVariant();
}

} // namespace

class TestDataGridFormat : public QObject {
    Q_OBJECT

private slots:
    void formatsValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("shown");

        QTest::newRow("two decimals grouped") << QVariant(1234.5) << "##,##0.00" << kRo << "1.234,50";
        QTest::newRow("four decimals") << QVariant(1234.5) << "##,##0.0000" << kRo << "1.234,5000";
        QTest::newRow("six decimals rounded") << QVariant(0.1234567) << "##,##0.000000" << kRo << "0,123457";
        QTest::newRow("whole grouped") << QVariant(1234567.891) << "#,##0" << kRo << "1.234.568";
        QTest::newRow("negative") << QVariant(-1234.5) << "##,##0.00" << kRo << "-1.234,50";
        QTest::newRow("no grouping") << QVariant(1234.5) << "###0.00" << kRo << "1234,50";
        QTest::newRow("half away from zero") << QVariant(2.345) << "0.00" << kRo << "2,35";
        QTest::newRow("half away, negative") << QVariant(-2.5) << "0" << kRo << "-3";
        QTest::newRow("rounds to zero without sign") << QVariant(-0.004) << "0.00" << kRo << "0,00";
        QTest::newRow("optional digits, below one") << QVariant(0.25) << "#.##" << kRo << ",25";
        QTest::newRow("optional digits, whole") << QVariant(2) << "#.##" << kRo << "2,";
        QTest::newRow("optional digits, some") << QVariant(1.5) << "#.######" << kRo << "1,5";
        QTest::newRow("grouped optional") << QVariant(1234.567) << "#,###.##" << kRo << "1.234,57";
        QTest::newRow("zero with # only") << QVariant(0) << "#" << kRo << "";
        QTest::newRow("decimal value") << decimal("1234.5") << "##,##0.00" << kRo << "1.234,50";
        QTest::newRow("large decimal") << decimal("12345678901234.565") << "##,##0.00" << kRo << "12.345.678.901.234,57";
        QTest::newRow("numeric text") << QVariant(QStringLiteral("12.5")) << "0.00" << kRo << "12,50";
        QTest::newRow("other text unchanged") << QVariant(QStringLiteral("EX")) << "0.00" << kRo << "EX";
        QTest::newRow("null") << QVariant(QMetaType::fromType<double>()) << "##,##0.00" << kRo << "";
        QTest::newRow("percent") << QVariant(0.5) << "0.00%" << kRo << "50,00%";
        QTest::newRow("percent rounds after scaling") << decimal("0.12345") << "0.00%" << kRo << "12,35%";
        // A hundred times the value need not fit a Decimal to be shown.
        QTest::newRow("percent of the largest decimal") << decimal("340282366920938463463374607431768211455") << "#,##0%"
                                                        << kRo << "34.028.236.692.093.846.346.337.460.743.176.821.145.500%";
        QTest::newRow("percent of a large double") << QVariant(-1e37) << "0.00%" << kRo
                                                   << "-1000000000000000000000000000000000000000,00%";
        QTest::newRow("percent, many decimals") << decimal("0.0000000000000000000000000001") << "0.000000000000000000000000000000%"
                                                << kRo << "0,000000000000000000000000010000%";
        QTest::newRow("negative section") << QVariant(-5) << "0.00;(0.00)" << kRo << "(5,00)";
        QTest::newRow("zero section") << QVariant(0) << "0.00;-0.00;\"zero\"" << kRo << "zero";
        QTest::newRow("named standard") << QVariant(1234.5) << "Standard" << kRo << "1.234,50";
        QTest::newRow("english notation") << QVariant(1234.5) << "##,##0.00" << kUs << "1,234.50";
        QTest::newRow("short date") << QVariant(QDate(2024, 3, 5)) << "Short Date" << kRo << "05.03.2024";
        QTest::newRow("short date of ISO text") << QVariant(QStringLiteral("2024-03-05")) << "Short Date" << kRo
                                                << "05.03.2024";
        QTest::newRow("date pattern, locale separator") << QVariant(QDate(2024, 3, 5)) << "dd/mm/yyyy" << kRo
                                                        << "05.03.2024";
        QTest::newRow("date and time pattern")
            << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))) << "dd.mm.yyyy hh:nn:ss" << kRo
            << "05.03.2024 14:07:09";
        QTest::newRow("minutes after hours") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 7))) << "hh:mm" << kRo
                                             << "14:07";
        QTest::newRow("plain double") << QVariant(1234.5) << "" << kRo << "1234,5";
        QTest::newRow("plain large double") << QVariant(1e6) << "" << kRo << "1000000";
        QTest::newRow("plain decimal drops scale zeros") << decimal("12.500000") << "" << kRo << "12,5";
        QTest::newRow("plain integer") << QVariant(7) << "" << kRo << "7";
        QTest::newRow("plain date") << QVariant(QDate(2024, 3, 5)) << "" << kRo << "05.03.2024";
    }

    void formatsValues()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, pattern);
        QFETCH(QLocale, locale);
        QFETCH(QString, shown);
        QCOMPARE(GridNumberFormat::format(value, pattern, locale), shown);
    }

    void patternKinds()
    {
        QVERIFY(GridNumberFormat::isNumberPattern(QStringLiteral("##,##0.00")));
        QVERIFY(GridNumberFormat::isNumberPattern(QStringLiteral("Standard")));
        QVERIFY(!GridNumberFormat::isNumberPattern(QStringLiteral("Short Date")));
        QVERIFY(GridNumberFormat::isDatePattern(QStringLiteral("Short Date")));
        QVERIFY(GridNumberFormat::isDatePattern(QStringLiteral("dd.mm.yyyy")));
        QVERIFY(!GridNumberFormat::isDatePattern(QStringLiteral("0.00 \"lei\"")));
        QVERIFY(!GridNumberFormat::isDatePattern(QString()));
    }

    void readsTypedValues_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QVariant>("expected"); // invalid: refused
        const int number = int(GridValueKind::Number);
        const int date = int(GridValueKind::Date);
        QTest::newRow("locale decimals") << "1.234,5" << number << kRo << decimal("1234.5");
        QTest::newRow("point decimals") << "12.5" << number << kRo << decimal("12.5");
        QTest::newRow("english grouping") << "1,234.5" << number << kUs << decimal("1234.5");
        QTest::newRow("exact beyond double") << "0,1000000000000000001" << number << kRo
                                             << decimal("0.1000000000000000001");
        QTest::newRow("blank number is null") << "  " << number << kRo << QVariant(QMetaType::fromType<double>());
        QTest::newRow("no number") << "12a" << number << kRo << QVariant();
        QTest::newRow("short date") << "05.03.2024" << date << kRo << QVariant(QDate(2024, 3, 5));
        QTest::newRow("short date without zeros") << "5.3.2024" << date << kRo << QVariant(QDate(2024, 3, 5));
        QTest::newRow("ISO date") << "2024-03-05" << date << kRo << QVariant(QDate(2024, 3, 5));
        QTest::newRow("no date") << "31.02.2024" << date << kRo << QVariant();
        QTest::newRow("text kept") << " a b " << int(GridValueKind::Text) << kRo << QVariant(QStringLiteral(" a b "));
    }

    void readsTypedValues()
    {
        QFETCH(QString, typed);
        QFETCH(int, kind);
        QFETCH(QLocale, locale);
        QFETCH(QVariant, expected);
        const auto value = GridValueParser::parse(typed, GridValueKind(kind), locale);
        if (!expected.isValid()) {
            QVERIFY(!value);
            return;
        }
        QVERIFY(value);
        if (expected.isNull()) {
            QVERIFY(value->isNull());
        } else if (GridValueKind(kind) == GridValueKind::Number) {
            QCOMPARE(Decimal::fromVariant(*value), Decimal::fromVariant(expected));
        } else {
            QCOMPARE(*value, expected);
        }
    }

    void editorTextIsUngroupedLocaleNotation()
    {
        QCOMPARE(GridValueParser::editText(1234.5, GridValueKind::Number, kRo), QStringLiteral("1234,5"));
        QCOMPARE(GridValueParser::editText(QDate(2024, 3, 5), GridValueKind::Date, kRo), QStringLiteral("05.03.2024"));
        QCOMPARE(GridValueParser::kindFor(QStringLiteral("##,##0.00"), QVariant(QStringLiteral("x"))), GridValueKind::Number);
        QCOMPARE(GridValueParser::kindFor(QString(), QVariant(3)), GridValueKind::Number);
        QCOMPARE(GridValueParser::kindFor(QString(), QVariant(QStringLiteral("x"))), GridValueKind::Text);
    }
};

QTEST_GUILESS_MAIN(TestDataGridFormat)
#include "tst_datagridformat.moc"
