#pragma once

#include "core/DecimalFwd.h"

#include <QChar>
#include <QDate>
#include <QString>

namespace tarvix::declarations {

// The separators a declaration file writes where a field follows the machine's notation: the
// decimal separator of the "system amount" and "plain" notations, and the date separator of the
// return mode's article date. Inputs of the generation, so that both forms are tested anywhere.
struct SadSeparators {
    QChar decimal = QLatin1Char('.');
    QChar date = QLatin1Char('.');
};

// How a field writes its value.
enum class SadNotation {
    Text,         // as it stands
    DotAmount,    // 2 decimals, "." (1234.5 -> 1234.50)
    SystemAmount, // 2 decimals, the decimal separator (1234,50)
    Whole,        // 0 decimals (1234.5 -> 1235)
    Plain,        // rounded to 2 decimals, shortest form, the decimal separator (1234,5)
    PlainDot,     // rounded to 2 decimals, shortest form, "." (1234.5)
    PlainInteger, // a whole number's digits
};

// Rule: a number is rounded once, from its exact value, half away from zero, to the notation's
// decimals (2, or 0 for "whole"): 1244.495 at 0 decimals is 1244, never 1245 by way of 1244.50.
// "Plain" drops the trailing zeros of the rounded value (0.1 + 0.2 is "0.3", 12.50 is "12.5").
// A value that rounds to zero has no minus sign.
QString formatSadNumber(const Decimal& value, SadNotation notation, const SadSeparators& separators);

// Rule (file dates, whatever the machine's locale): an attached document's date is dd/MM/yyyy
// (05/03/2011); the return mode's article date is dd.MM.yyyy with the date separator; a missing
// date is an empty text.
QString sadDocumentDate(const QDate& date);
QString sadArticleDate(const QDate& date, const SadSeparators& separators);

// Rule: the declaration term (G50) is the number of days from the declaration date to the term,
// negative when the term is earlier; empty when either date is missing.
QString sadTermDays(const QDate& declarationDate, const QDate& term);

} // namespace tarvix::declarations
