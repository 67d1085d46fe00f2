#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QVariant>

namespace tarvix {

// The text a grid cell, a footer or a report field shows for a value under a display pattern, in
// the notation of a locale (group and decimal separators, date order).
//
// Number patterns follow the classic format language: "0" a digit that is always written,
// "#" a digit written only when significant, "." the decimal separator (always written when
// the pattern has one: "#.##" shows 2 as "2," and 0.25 as ",25" in Romanian notation), ","
// between digit places turns thousands grouping on, "%" multiplies by 100, "\x" and quoted
// text are literals; up to three sections separated by ";" (positive;negative;zero), a
// negative section showing the absolute value. Values are rounded half away from zero.
// Named formats: "General Number", "Fixed", "Standard", "Percent", "Short Date",
// "Long Date", "General Date", "Short Time", "Long Time". Date patterns use d dd ddd dddd
// m mm mmm mmmm yy yyyy h hh n nn s ss, "/" the locale's date separator and ":" the time
// separator.
//
// Null shows as nothing. A value the pattern cannot apply to (a text that is no number under
// a number pattern) shows as its own text. Without a pattern a number shows in the locale's
// notation without grouping and a date in the short form (shortDateFormat).
class DisplayFormat {
public:
    static QString format(const QVariant& value, const QString& pattern, const QLocale& locale);

    // True for a pattern that formats numbers (digit places or a named number format).
    static bool isNumberPattern(const QString& pattern);
    // True for a pattern that formats dates or times.
    static bool isDatePattern(const QString& pattern);

    // The short date form the program shows and reads: the locale's own, or "dd.MM.yyyy" where
    // no locale is set (C or POSIX, whose own form "d MMM yyyy" reads as English).
    static QString shortDateFormat(const QLocale& locale);
    // A date in that form; an invalid date shows as nothing.
    static QString shortDate(const QDate& date, const QLocale& locale = QLocale());

    // A date or date-and-time the value holds: a QDate/QDateTime, or a text in ISO form
    // ("yyyy-MM-dd" with an optional time). Invalid otherwise.
    static QDateTime dateOf(const QVariant& value);
};

} // namespace tarvix
