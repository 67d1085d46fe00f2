/*
 * Supplies one QTest data table that a test's data function fills by calling addDisplayFormatRows;
 * the test function then fetches value, pattern, locale and expected text by column name for each
 * row. The columns are declared first and the rows streamed after them, an order QTest requires.
 * Values whose digits a double could not hold come from formatCaseDecimal, the rest are plain
 * variants. Both functions are inline, so several test programs can include the header.
 */
#pragma once

// The table of display patterns and what they show, shared by every user of the one display
// formatter (the grids' cells and footers, the reports' fields), so that each is checked on
// the same cases.

#include "core/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTest>
#include <QVariant>

namespace tarvix::test {

// The text uses a decimal point and must parse, because the result is dereferenced at once.
inline QVariant formatCaseDecimal(const char* text)
{
    return Decimal::fromString(QString::fromLatin1(text))->toVariant();
}

// Columns value (QVariant), pattern (QString), locale (QLocale), shown (QString).
inline void addDisplayFormatRows()
{
    const QLocale kRo(QLocale::Romanian, QLocale::Romania);
    const QLocale kUs(QLocale::English, QLocale::UnitedStates);
    const auto decimal = formatCaseDecimal;
    // Each row has to stream its cells in this order and with these types. That is why bare
    // numbers are wrapped in QVariant, while string literals are taken by QTest as QString.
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
    // The dropped digit is exactly a half as written. Rounding half to even would give 2,34 here
    // and -2 in the next row.
    QTest::newRow("half away from zero") << QVariant(2.345) << "0.00" << kRo << "2,35";
    QTest::newRow("half away, negative") << QVariant(-2.5) << "0" << kRo << "-3";
    QTest::newRow("rounds to zero without sign") << QVariant(-0.004) << "0.00" << kRo << "0,00";
    // A # prints nothing for a missing digit, so the zero before the separator vanishes, but the
    // separator itself stays, as "2," in the next row shows.
    QTest::newRow("optional digits, below one") << QVariant(0.25) << "#.##" << kRo << ",25";
    QTest::newRow("optional digits, whole") << QVariant(2) << "#.##" << kRo << "2,";
    QTest::newRow("optional digits, some") << QVariant(1.5) << "#.######" << kRo << "1,5";
    QTest::newRow("grouped optional") << QVariant(1234.567) << "#,###.##" << kRo << "1.234,57";
    QTest::newRow("zero with # only") << QVariant(0) << "#" << kRo << "";
    QTest::newRow("decimal value") << decimal("1234.5") << "##,##0.00" << kRo << "1.234,50";
    // Seventeen significant digits: near 1.2e13 neighbouring doubles lie about 0.002 apart, so the
    // final .565 needs a decimal to be a true half that rounds to ,57.
    QTest::newRow("large decimal") << decimal("12345678901234.565") << "##,##0.00" << kRo << "12.345.678.901.234,57";
    QTest::newRow("numeric text") << QVariant(QStringLiteral("12.5")) << "0.00" << kRo << "12,50";
    QTest::newRow("other text unchanged") << QVariant(QStringLiteral("EX")) << "0.00" << kRo << "EX";
    // A variant made from a type alone is Null though it is typed double, and must show as empty,
    // not as 0,00.
    QTest::newRow("null") << QVariant(QMetaType::fromType<double>()) << "##,##0.00" << kRo << "";
    QTest::newRow("percent") << QVariant(0.5) << "0.00%" << kRo << "50,00%";
    // 0.12345 becomes 12.345 and then 12,35. Rounding to two decimals before scaling would show
    // 12,00%.
    QTest::newRow("percent rounds after scaling") << decimal("0.12345") << "0.00%" << kRo << "12,35%";
    // A hundred times the value need not fit a Decimal to be shown.
    QTest::newRow("percent of the largest decimal") << decimal("340282366920938463463374607431768211455") << "#,##0%"
                                                    << kRo << "34.028.236.692.093.846.346.337.460.743.176.821.145.500%";
    // -1e37 scaled is -1e39, written out without exponent and, as the pattern has no comma,
    // without grouping. The double is not exactly a power of ten, so the row of zeros also rules
    // out printing its binary expansion.
    QTest::newRow("percent of a large double")
        << QVariant(-1e37) << "0.00%" << kRo << "-1000000000000000000000000000000000000000,00%";
    // 1e-28 scaled is 1e-26: the 1 stands in the 26th of thirty decimals, followed by four zeros.
    QTest::newRow("percent, many decimals")
        << decimal("0.0000000000000000000000000001") << "0.000000000000000000000000000000%" << kRo
        << "0,000000000000000000000000010000%";
    // The second section takes negative values and its brackets replace the minus sign. In the
    // next row a third section takes zero and shows its quoted text literally.
    QTest::newRow("negative section") << QVariant(-5) << "0.00;(0.00)" << kRo << "(5,00)";
    QTest::newRow("zero section") << QVariant(0) << "0.00;-0.00;\"zero\"" << kRo << "zero";
    QTest::newRow("named standard") << QVariant(1234.5) << "Standard" << kRo << "1.234,50";
    // The comma and point in a pattern only mark positions; the characters shown come from the
    // locale.
    QTest::newRow("english notation") << QVariant(1234.5) << "##,##0.00" << kUs << "1,234.50";
    QTest::newRow("short date") << QVariant(QDate(2024, 3, 5)) << "Short Date" << kRo << "05.03.2024";
    QTest::newRow("short date of ISO text")
        << QVariant(QStringLiteral("2024-03-05")) << "Short Date" << kRo << "05.03.2024";
    // Where no locale is set (C or POSIX) a date reads dd.MM.yyyy.
    const QLocale kNone = QLocale::c();
    QTest::newRow("short date, no locale") << QVariant(QDate(2026, 12, 5)) << "Short Date" << kNone << "05.12.2026";
    QTest::newRow("plain date, no locale") << QVariant(QDate(2026, 12, 5)) << "" << kNone << "05.12.2026";
    QTest::newRow("date pattern, no locale") << QVariant(QDate(2026, 12, 5)) << "dd/mm/yyyy" << kNone << "05.12.2026";
    QTest::newRow("date pattern, locale separator")
        << QVariant(QDate(2024, 3, 5)) << "dd/mm/yyyy" << kRo << "05.03.2024";
    // Here mm is the month and nn the minutes; directly after hh, as in the next row, mm means
    // minutes instead.
    QTest::newRow("date and time pattern") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)))
                                           << "dd.mm.yyyy hh:nn:ss" << kRo << "05.03.2024 14:07:09";
    QTest::newRow("minutes after hours") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 7))) << "hh:mm" << kRo
                                         << "14:07";
    // An empty pattern gives no grouping and only the decimals the value has.
    QTest::newRow("plain double") << QVariant(1234.5) << "" << kRo << "1234,5";
    QTest::newRow("plain large double") << QVariant(1e6) << "" << kRo << "1000000";
    QTest::newRow("plain decimal drops scale zeros") << decimal("12.500000") << "" << kRo << "12,5";
    QTest::newRow("plain integer") << QVariant(7) << "" << kRo << "7";
    QTest::newRow("plain date") << QVariant(QDate(2024, 3, 5)) << "" << kRo << "05.03.2024";
}

} // namespace tarvix::test
