#pragma once

#include "DeclarationBalances.h"

#include <QVariant>

namespace tarvix::discharge {

// A sum as the driver gives it (PostgreSQL: an exact NUMERIC; SQLite: the real that holds it),
// as the exact decimal of `decimals` places it stands for; Null is 0.
Decimal exactSum(const QVariant& value, int decimals = 6);
// A stored flag: set when not 0 (older data wrote -1 for yes); Null is not set.
bool flagOf(const QVariant& value);
// A date as a bound or shown value: Null when missing.
QVariant dateValue(const QDate& date);
// The year, month and regime of a selection as a condition on the date and regime columns, every
// value bound: a year as a range of dates (so that the index on the date serves it), a month of
// that year as its own range, a month without a year by the month of the date.
db::SqlCondition selectionCondition(const db::Dialect& dialect, const DischargeSelection& selection,
                                    const QString& dateColumn, const QString& regimeColumn);

} // namespace tarvix::discharge
