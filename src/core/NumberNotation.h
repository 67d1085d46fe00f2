#pragma once

#include <QLocale>
#include <QVariant>

// Conversions between the locale's decimal notation and the decimal point that exchange
// files and the tariff's rate texts use.
namespace tarvix {

// The locale a conversion follows and the application's flag that says its decimal separator
// is not "." (set once at start-up from the same locale).
struct NumberLocale {
    QLocale locale;
    bool decimalSeparatorIsNotDot = false;

    explicit NumberLocale(const QLocale& l = QLocale())
        : locale(l), decimalSeparatorIsNotDot(l.decimalPoint() != QLatin1String("."))
    {
    }
    NumberLocale(const QLocale& l, bool separatorIsNotDot) : locale(l), decimalSeparatorIsNotDot(separatorIsNotDot) {}
};

// A point-notation text (or a number, or a locale text) as a double. A missing value gives 0.
// When the separator is not "." and the text holds a ".", the first "." is taken as the
// decimal point: k = the characters after it, the result is the leading number of the text
// without that "." divided by 10^k ('12.345' gives 12.345, '1.2.3' gives 12.3 / 1000).
// Otherwise a text is read in the locale's notation; a text that is no number there throws
// std::invalid_argument.
double ParseDotDecimal(const QVariant& value, const NumberLocale& notation = NumberLocale());

// A value written with "." as its decimal separator, for exchange files. When the locale's
// separator is ".", the value is returned unchanged. Otherwise the result is a text: a number
// in point notation (0.5 gives '0.5', a Decimal 1234.50 gives '1234.50'), a text with every "," replaced by "." ('1234,56' gives
// '1234.56'). Null and Empty are returned unchanged.
QVariant ToDotDecimal(const QVariant& value, const NumberLocale& notation = NumberLocale());

// A point-notation text in comma notation: every "," (group separator) is dropped, then every
// "." becomes ","; '1,234.50' gives '1234,50', "EX" stays "EX". A missing value is returned
// and `value` is left untouched; otherwise `value` is replaced by the converted text, which is
// also returned. A number is written in point notation first (12.5 gives '12,5', a Decimal
// keeps its digits and scale: 1234.50 gives '1234,50').
QVariant ToCommaDecimal(QVariant& value);

} // namespace tarvix
