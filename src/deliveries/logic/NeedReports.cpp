#include "NeedReports.h"

#include "core/Decimal.h"

namespace tarvix::deliveries {

StockCover stockCover(const QVariant& available, const QVariant& totalNeed)
{
    const auto stock = Decimal::fromVariant(available);
    const auto need = Decimal::fromVariant(totalNeed);
    if (!stock || !need)
        return StockCover::Unknown;
    if (*stock < *need)
        return StockCover::Short;
    return *stock == *need ? StockCover::Exact : StockCover::More;
}

} // namespace tarvix::deliveries
