#pragma once

#include "database/Database.h"
#include "database/ResultSet.h"

namespace tarvix::deliveries {

// The code lists of the consumption filter's grid (common database): the operators of Semne with
// their default value, and the fields of Fitru_Campuri a user may filter on (those not applied
// by default) with their table, kind and default value, by field name.
db::ResultSet consumptionFilterSigns(const db::Database& common);
db::ResultSet consumptionFilterFields(const db::Database& common);

} // namespace tarvix::deliveries
