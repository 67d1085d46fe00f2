#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace tarvix::discharge {

// Rule: the months from a declaration's date to its term are the calendar-month boundaries
// between them, days not counted: (year × 12 + month) of the term minus that of the date.
// 31.01.2005 to 01.02.2005 is 1, 01.01.2005 to 31.12.2005 is 11, a term before the date is
// negative. nullopt when either date is missing.
std::optional<int> monthsBetween(const QDate& from, const QDate& to);

// The term as the justification statement shows it ("11 Luni") and as the temporary admission
// request shows it ("11 LUNI"); empty when a date is missing.
QString monthsText(const QDate& from, const QDate& to, const QString& unit);
inline QString justificationMonths(const QDate& from, const QDate& to) { return monthsText(from, to, QStringLiteral(" Luni")); }
inline QString admissionMonths(const QDate& from, const QDate& to) { return monthsText(from, to, QStringLiteral(" LUNI")); }

} // namespace tarvix::discharge
