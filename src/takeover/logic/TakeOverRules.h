#pragma once

#include "core/DecimalFwd.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace tarvix::takeover {

// The value rules of the single-document take-over; docs/rules.md ("Single-document
// take-over") works an example of each.
namespace TakeOverRules {

// A line's customs code completed to eleven characters: a shorter code gets "0" characters
// appended on the right ("8471" gives "84710000000"); a code of eleven or more characters and a
// Null stay as they are. A new article's code is stored by NormalizeTariffCode instead.
QVariant paddedLineTariffCode(const QVariant& code);

// A value of a model column of format "TEXT" keeps its first maxLength characters when the
// column has a size (no size: no cut); Null stays Null, other formats are not cut.
QVariant cutToSize(const QVariant& value, const QString& format, const std::optional<int>& maxLength);

// A known article's net weight for a line: Greutate_Neta × Cantitate, unrounded; a missing
// weight counts as 0, a missing quantity gives no value.
std::optional<Decimal> articleNet(const std::optional<Decimal>& netWeight, const std::optional<Decimal>& quantity);

// A known article's currency value for a line: Pret_Unitar × Cantitate, unrounded; no value
// when either is missing.
std::optional<Decimal> articleValue(const std::optional<Decimal>& unitPrice, const std::optional<Decimal>& quantity);

// A package line's unit price (Pret_unitar of a delivery, PretUnitar_Valuta of an entry):
// Valoare_Valuta / Cantitate to 6 decimals, rounded half to even (150 / 3 gives 50); no value
// when either is missing or the quantity is 0 (the line is still written).
std::optional<Decimal> packageUnitPrice(const std::optional<Decimal>& value, const std::optional<Decimal>& quantity);

// A package line's quantity as the file gives it: none, zero or more is taken (a missing or
// zero quantity leaves the line without a unit price); a negative one refuses the line's
// document before anything is written (-1 is refused, 0 and 2.5 are taken).
bool packageQuantityAccepted(const std::optional<Decimal>& quantity);

} // namespace TakeOverRules

} // namespace tarvix::takeover
