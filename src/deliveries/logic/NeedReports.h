#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"

namespace tarvix::deliveries {

// The need of a delivery against the stock available to it (Iesiri_return_stoc_disponibil),
// ordered by one of the result's own columns ("Necesar_Cod_MA_PF" at first). Throws DbError.
db::ResultSet needAgainstStock(const db::Database& firm, const db::DeliveryKey& key, const QString& orderColumn);
// The product lines of a delivery without need (Iesiri_PF_Fara_Necesar). Throws DbError.
db::ResultSet productLinesWithoutNeed(const db::Database& firm, const db::DeliveryKey& key);

// How a material's stock compares with its total need: short, covered exactly, or more; unknown
// when either has no value.
enum class StockCover { Unknown, Short, Exact, More };
StockCover stockCover(const QVariant& available, const QVariant& totalNeed);

} // namespace tarvix::deliveries
