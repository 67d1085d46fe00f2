#pragma once

#include "core/Decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace tarvix::entries {

// How the entry procedures read their positional parameters, as their callers give them (typed
// values or texts). Each throws DbError naming the procedure for a value it cannot read.

// A text; Null gives the null text.
QString textParameter(const QVariant& value);
// A date, or its text in ISO form or as the user writes it (d.M.yyyy, d/M/yyyy); nullopt for a
// missing value.
std::optional<QDate> dateParameter(const QString& procedure, const QVariant& value);
// A number given as a Decimal, a number or a text in point notation; nullopt when missing.
std::optional<Decimal> numberParameter(const QString& procedure, const QVariant& value);
// A count of decimals, 0 to 6.
int decimalsParameter(const QString& procedure, const QVariant& value);
// A flag: a boolean, or a number that is not 0; a missing one is false.
bool flagParameter(const QVariant& value);

// Amounts and quantities are stored with at most this many decimals.
inline constexpr int kMaxAmountDecimals = 6;

} // namespace tarvix::entries
