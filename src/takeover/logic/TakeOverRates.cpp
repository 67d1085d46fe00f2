/*
 * Remembers the tariff's answer for each code, date and preference, also when there was none, so
 * lines that agree in all three ask the database once. A lookup that throws is not remembered.
 */
#include "takeover/logic/TakeOverRates.h"

namespace tarvix::takeover {

std::optional<TariffTaxRates> TakeOverRates::of(const QString& code, const QDate& date,
                                                         const QString& preference)
{
    const QString key = code + QChar(0x1f) + QString::number(date.toJulianDay()) + QChar(0x1f) + preference;
    auto known = m_known.constFind(key);
    if (known != m_known.constEnd())
        return *known;
    // An invalid date is passed on as no date at all.
    const auto rates =
        tariffTaxRates(m_firm, code, date.isValid() ? std::optional<QDate>(date) : std::nullopt, preference);
    m_known.insert(key, rates);
    return rates;
}

} // namespace tarvix::takeover
