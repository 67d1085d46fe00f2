#pragma once

#include "database/DocumentList.h"

namespace tarvix::deliveries {

// Which deliveries the list shows: those of one year of Document_Data and/or of one kind of
// consumed goods (Cod_Intrare_Sursa); neither narrows nothing.
using DeliveryListFilter = db::DocumentListFilter;
using ConsumedGoods = db::GoodsKind;

// The condition of the filter over Iesiri_Antet, values bound.
db::SqlCondition deliveryListCondition(const db::Dialect& dialect, const DeliveryListFilter& filter);

// The years the selection offers: every year of a delivery date, newest first; only the
// current year when there is no delivery at all.
QList<int> deliveryYears(const db::Database& firm, int currentYear);

} // namespace tarvix::deliveries
