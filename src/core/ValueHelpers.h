#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

// Small, stateless tests and tidy-ups of the program's dynamic value (QVariant):
// Empty is an invalid QVariant (never assigned), Null a valid QVariant whose isNull() is
// true (a database null), texts are QString, numbers int/qlonglong/double, dates QDate.
// A value that cannot be compared with a text (a list, a map, an object without a text
// form) is treated as described for each helper.
namespace tarvix {

// True for Null, Empty, the empty text and a single blank, and for a value that cannot be
// compared with a text. Two blanks, a tab, 0 and "0" are present.
bool isMissing(const QVariant& value);

// True when the value holds a number (an integer, floating-point or Decimal value; not a bool).
bool isNumber(const QVariant& value);

// The default for Null, Empty and the empty text (a single blank is kept); otherwise the
// value unchanged. A value that cannot be compared with a text yields the default.
QVariant NullToDefault(const QVariant& value, const QVariant& defaultValue);

// The default for Null, Empty, the empty text, and a value that is zero; otherwise the value
// unchanged. A number is zero by its value; a text that is a number in the locale's notation
// or in point notation is zero only when its value is 0 ("0,00"); any other text is zero
// when its leading number is 0 ('abc', a single blank). A value without a text form yields
// the default.
QVariant ZeroToDefault(const QVariant& value, const QVariant& defaultValue, const QLocale& locale = QLocale());

// The default when the value is exactly the text "EX" (the tariff's exempt mark); otherwise
// the value unchanged ('ex', ' EX' and Null included). A value that cannot be compared with
// a text yields the default.
QVariant ExemptToDefault(const QVariant& value, const QVariant& defaultValue);

// Rounds to `decimals` decimals, halves away from zero. A Decimal is rounded exactly and
// stays a Decimal (1.005 gives 1.01; one with fewer decimals keeps them). Any other number is
// rounded on the binary double product (so 1.005 gives 1.00 and 0.285 gives 0.28 at 2
// decimals) and the result is a double. Null gives Null, Empty gives 0; a text that is a
// number (locale or point notation) is rounded as that number; any other value (a text such
// as 'abc', a date) is returned unchanged.
QVariant RoundTo(const QVariant& value, quint8 decimals, const QLocale& locale = QLocale());

// Splits `text` at every case-sensitive occurrence of `separator`. `parts` is reset; element 0
// holds the empty text and elements 1..count the pieces in order. Returns count: one more than
// the number of separators found ('a,,b' gives 'a', '', 'b'; '' gives one empty piece). An
// empty separator is never found: the whole text is the one piece.
int SplitToArray(QStringList& parts, const QString& text, const QString& separator);

// The number a text begins with, read with "." as the decimal point whatever the locale.
// Blanks, tabs and line feeds anywhere in the text are skipped; then an optional sign, digits,
// one ".", and an optional exponent (E or D, optional sign, digits) are read, stopping at the
// first other character. "&H" and "&O" read a hexadecimal or octal integer. A text that does
// not begin with a number reads as 0: '12,5' is 12, '0,5' is 0, '1 234' is 1234. A number too
// large for a double reads as plus or minus infinity.
double LeadingNumber(const QString& text);

} // namespace tarvix
