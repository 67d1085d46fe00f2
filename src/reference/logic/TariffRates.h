#pragma once

#include "TariffAtDate.h"

namespace tarvix {

// The rates a tariff row gives a document line under its preference code P (the rule is in
// docs/rules.md, "Rates of a tariff row"), as numbers:
// - duty: the duty under P ("100" when P is "RO"); when it gives none, the conventional duty.
//   Exempt is 0; no duty at all stays none;
// - commission: the row's commission when P is "100", "RO" or "00", otherwise 0;
// - VAT: the row's VAT;
// - excise: the row's excise, 0 when the tariff gives none;
// - additional code: as the tariff holds it.
// Comparisons with "RO", "100" and "00" are exact; a preference is found without regard to case.
// Throws DbError "preferinta P nu exista in tarif." for a P the row has no column for.
struct TariffLineRates {
    std::optional<Decimal> duty;
    std::optional<Decimal> commission;
    std::optional<Decimal> vat;
    Decimal excise;
    QVariant additionalCode;
};
TariffLineRates tariffLineRates(const TariffRow& row, const QString& preference);

// Return_Tarif_Taxe: the four rates of a customs code's tariff row at a date under a preference
// (empty: the conventional rates, "100"), by tariffLineRates; the excise rate is the line's other
// taxes, a rate the tariff leaves empty is 0. nullopt when the code or the date is missing or
// the code is not in force at the date; DbError naming Return_Tarif_Taxe when the preference
// does not apply (tariffRowAt's when the tariff holds a rate that is no number).
struct TariffTaxRates {
    Decimal duty;
    Decimal commission;
    Decimal vat;
    Decimal other;
};
std::optional<TariffTaxRates> tariffTaxRates(const db::Database& common, const QString& code,
                                             const std::optional<QDate>& date, const QString& preference);

} // namespace tarvix
