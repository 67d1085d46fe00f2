/*
 * Checks both directions between values and text in grid cells without opening a window:
 * GridNumberFormat turns a value into the shown text, and GridValueParser reads typed text back
 * and prepares text for an editor. The kind of a value, number, date or text, decides how it is
 * read. Romanian and American locales are used, because the same marks mean different things in
 * them. Numbers are compared as Decimal, so that rounding in a double cannot hide a difference.
 */
#include "core/Decimal.h"
#include "support/DisplayFormatCases.h"
#include "widgets/GridNumberFormat.h"
#include "widgets/GridValueParser.h"

#include <QDate>
#include <QTest>

using namespace tarvix;
using namespace tarvix::ui;

namespace {

const QLocale kRo(QLocale::Romanian, QLocale::Romania);
const QLocale kUs(QLocale::English, QLocale::UnitedStates);

// The text must be a valid number in point notation, because the result is used without a check.
QVariant decimal(const char* text)
{
    return Decimal::fromString(QString::fromLatin1(text))->toVariant();
}

} // namespace

class TestDataGridFormat : public QObject {
    Q_OBJECT

private slots:
    void formatsValues_data() { test::addDisplayFormatRows(); }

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
        // A double keeps about 17 significant digits and would read this as 0.1. The 19 decimals
        // must come through in full.
        QTest::newRow("exact beyond double")
            << "0,1000000000000000001" << number << kRo << decimal("0.1000000000000000001");
        // A blank number is accepted as null. The variant has a type and is therefore valid, which
        // sets it apart from the invalid ones that mean a refusal.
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
        // Validity is tested before null, because an invalid variant is null as well and a refusal
        // would pass for an empty value.
        if (!expected.isValid()) {
            QVERIFY(!value);
            return;
        }
        QVERIFY(value);
        if (expected.isNull()) {
            QVERIFY(value->isNull());
        } else if (GridValueKind(kind) == GridValueKind::Number) {
            // Both sides become Decimal, so 1234.5 matches whatever type the parser returns.
            QCOMPARE(Decimal::fromVariant(*value), Decimal::fromVariant(expected));
        } else {
            QCOMPARE(*value, expected);
        }
    }

    void editorTextIsUngroupedLocaleNotation()
    {
        QCOMPARE(GridValueParser::editText(1234.5, GridValueKind::Number, kRo), QStringLiteral("1234,5"));
        QCOMPARE(GridValueParser::editText(QDate(2024, 3, 5), GridValueKind::Date, kRo), QStringLiteral("05.03.2024"));
        // The pattern decides before the value does: even the text x counts as a number under a
        // number pattern. Only without a pattern does the type of the value decide.
        QCOMPARE(GridValueParser::kindFor(QStringLiteral("##,##0.00"), QVariant(QStringLiteral("x"))),
                 GridValueKind::Number);
        QCOMPARE(GridValueParser::kindFor(QString(), QVariant(3)), GridValueKind::Number);
        QCOMPARE(GridValueParser::kindFor(QString(), QVariant(QStringLiteral("x"))), GridValueKind::Text);
    }
};

QTEST_GUILESS_MAIN(TestDataGridFormat)
#include "tst_datagridformat.moc"
