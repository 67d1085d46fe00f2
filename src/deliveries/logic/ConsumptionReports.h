#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"

namespace tarvix::deliveries {

// The need of a delivery against the stock available to it, one row per material of the need:
// Document_Numar, Document_Data, Cod_Magazie_Sursa, Cod_Intrare_Sursa, Necesar_Cod_MA_PF,
// Necesar_Denumire, Necesar_UM, Necesar_Cantitate, Necesar_Cantitate_Rebuturi, Total_Necesar,
// Stoc_Disponibil (decimals, 6 places), ordered by `orderColumn`, one of these names
// (db::DbError for any other; empty is Necesar_Cod_MA_PF), then by the material.
// Rule: the total need of a material is the sum of net plus waste of its need rows; the stock
// available is the sum of the remaining quantities of the material's stock rows that the
// delivery's filter admits (its filter rows as they are now; a delivery without filter rows:
// the stock rows of its source warehouse and goods kind), as the stock stands now.
db::ResultSet needAgainstStock(const db::Database& firm, const db::DeliveryKey& key, const QString& orderColumn);

} // namespace tarvix::deliveries
