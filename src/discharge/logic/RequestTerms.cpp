#include "RequestTerms.h"

namespace tarvix::discharge {

std::optional<int> monthsBetween(const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid())
        return std::nullopt;
    return (to.year() * 12 + to.month()) - (from.year() * 12 + from.month());
}

QString monthsText(const QDate& from, const QDate& to, const QString& unit)
{
    const std::optional<int> months = monthsBetween(from, to);
    return months ? QString::number(*months) + unit : QString();
}

} // namespace tarvix::discharge
