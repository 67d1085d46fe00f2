#include "NeedReports.h"

#include "core/Decimal.h"
#include "database/procedures/ProcedureRegistry.h"

namespace tarvix::deliveries {

db::ResultSet needAgainstStock(const db::Database& firm, const db::DeliveryKey& key, const QString& orderColumn)
{
    return db::ProcedureRegistry::instance()
        .call(firm, QStringLiteral("Iesiri_return_stoc_disponibil"),
              {key.Document_Numar, key.Document_Data, key.Cod_Magazie_Sursa, key.Cod_Intrare_Sursa, orderColumn})
        .rows;
}

db::ResultSet productLinesWithoutNeed(const db::Database& firm, const db::DeliveryKey& key)
{
    return db::ProcedureRegistry::instance()
        .call(firm, QStringLiteral("Iesiri_PF_Fara_Necesar"),
              {key.Document_Numar, key.Document_Data, key.Cod_Magazie_Sursa, key.Cod_Intrare_Sursa})
        .rows;
}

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
