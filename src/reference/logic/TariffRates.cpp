#include "TariffRates.h"

#include "database/DbError.h"

namespace tarvix {

namespace {

const QString kTaxRatesProcedure = QStringLiteral("Return_Tarif_Taxe");

std::optional<Decimal> dutyOf(const TariffDuty& duty)
{
    return duty.exempt ? std::optional<Decimal>(Decimal()) : duty.rate;
}

} // namespace

TariffLineRates tariffLineRates(const TariffRow& row, const QString& preference)
{
    const bool conventional = preference == QLatin1String("RO");
    const TariffDuty* chosen = row.duty(conventional ? kConventionalPreference : preference);
    if (!chosen)
        throw db::DbError(QStringLiteral("preferinta %1 nu exista in tarif.").arg(preference));

    TariffLineRates rates;
    rates.duty = dutyOf(chosen->given() ? *chosen : row.conventional);
    const bool commissionDue =
        conventional || preference == kConventionalPreference || preference == QLatin1String("00");
    rates.commission = commissionDue ? row.commission : std::optional<Decimal>(Decimal());
    rates.vat = row.vat;
    rates.excise = row.excise.value_or(Decimal());
    rates.additionalCode = row.additionalCode;
    return rates;
}

std::optional<TariffTaxRates> tariffTaxRates(const db::Database& common, const QString& code,
                                             const std::optional<QDate>& date, const QString& preference)
{
    if (code.trimmed().isEmpty() || !date)
        return std::nullopt;
    const std::optional<TariffRow> row = tariffRowAt(common, code.trimmed(), *date);
    if (!row)
        return std::nullopt;
    const QString chosen = preference.trimmed().isEmpty() ? kConventionalPreference : preference.trimmed();
    TariffLineRates rates;
    try {
        rates = tariffLineRates(*row, chosen);
    } catch (const db::DbError& e) {
        throw db::DbError(QStringLiteral("%1: %2").arg(kTaxRatesProcedure, e.message()));
    }
    return TariffTaxRates{rates.duty.value_or(Decimal()), rates.commission.value_or(Decimal()),
                          rates.vat.value_or(Decimal()), rates.excise};
}

} // namespace tarvix
