#pragma once

#include "reference/logic/TariffRates.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>

namespace tarvix::takeover {

// The four rates of a line from the tariff (Return_Tarif_Taxe) on the run's connection, asked
// once per customs code, date and preference within one run.
class TakeOverRates {
public:
    explicit TakeOverRates(db::Database firm) : m_firm(std::move(firm)) { }

    // Nothing when the code or date is missing or the tariff has no row for them; DbError when
    // the preference does not apply.
    std::optional<TariffTaxRates> of(const QString& code, const QDate& date, const QString& preference);

private:
    db::Database m_firm;
    QHash<QString, std::optional<TariffTaxRates>> m_known;
};

} // namespace tarvix::takeover
