#pragma once

#include "database/Database.h"
#include "database/ResultSet.h"

namespace tarvix::takeover {

// The seven lookup lists of the package take-over windows' frame, each read once when a window
// loads, code first and in code order: warehouses, goods kinds and partners from the firm;
// currencies, operation kinds (code, operation, regime, description, partial exemption,
// suspensive), preference agreements and countries from the common database.
enum class PackageLookup { Warehouses, EntryCodes, Partners, Currencies, OperationKinds, Preferences, Countries };

db::ResultSet readPackageLookup(PackageLookup list, const db::Database& firm, const db::Database& common);

} // namespace tarvix::takeover
