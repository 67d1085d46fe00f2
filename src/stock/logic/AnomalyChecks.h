#pragma once

#include "database/Database.h"

namespace tarvix::stock {

// What the anomaly views show, counted, and the repairs of what they show. The views are those
// of anomalyKinds (stock/logic/AnomaliesRequest.h), in its order.

// The number of rows of an anomaly view, counting no further than `limit` when it is positive
// (1: whether the view has a row at all). DbError for a name that is no anomaly view.
int countAnomalies(const db::Database& firm, const QString& view, int limit = 0);

// The quick check: the differences and duplicates the three anomaly views show, counted up to
// `limit` (the caller passes 50; 0 or less counts them all). 0 means the check found nothing.
int quickAnomalyCheck(const db::Database& firm, int limit);

// Repairs what DiferenteConsum shows, in one transaction: each import entry line's remaining
// quantity becomes its base quantity (Cantitate) less what its consumption rows took, net and
// waste, in Decimal. A line whose consumption rows took more than its base quantity cannot be
// repaired so; what is left
// in the view is reported (DbError), never passed over.
void repairConsumptionDifferences(const db::Database& firm);
// Reports what DiferenteUMSupl shows (DbError) and changes nothing: a line whose supplementary
// quantity times its Raport disagrees with its base quantities has one of the two declared
// wrong, which the data cannot tell, and the lines of a validated entry may not be changed.
void repairUnitDifferences(const db::Database& firm);

} // namespace tarvix::stock
