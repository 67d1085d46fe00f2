#pragma once

#include "database/Database.h"

namespace tarvix::db {

// The firm database's maintenance procedures (Verificare_Scurta_Diferente,
// ReparaDateDiferenteConsum, ReparaDateDifUM) are registered by registerMaintenanceProcedures.

namespace procedures {

// The views the maintenance reads, in the order the anomaly commands use them.
inline const char* const anomalyViews[] = {"DiferenteConsum", "DiferenteUMSupl", "Duplicate_DVOT_Count"};

// The number of rows of an anomaly view, counting no further than `limit` when it is positive.
int countAnomalies(const Database& firm, const QString& view, int limit = 0);

// The quick check: the differences and duplicates the three anomaly views show, counted up to
// `limit` (the caller passes 50; 0 or less counts them all). 0 means the check found nothing.
int Verificare_Scurta_Diferente(const Database& firm, int limit);

// Repairs what DiferenteConsum shows, in one transaction: each import entry line's remaining
// quantity becomes its initial quantity less what its consumption rows took (6 decimals). A line
// whose consumption rows took more than its initial quantity cannot be repaired so; what is left
// in the view is reported (DbError), never passed over.
void ReparaDateDiferenteConsum(const Database& firm);
// Reports what DiferenteUMSupl shows (DbError) and changes nothing: a line whose supplementary
// quantity times its Raport disagrees with its base quantities has one of the two declared
// wrong, which the data cannot tell, and the lines of a validated entry may not be changed.
void ReparaDateDifUM(const Database& firm);

} // namespace procedures
} // namespace tarvix::db
