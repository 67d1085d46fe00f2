#pragma once

#include "ResultSet.h"

namespace tarvix::db {

// A copy of a result that a grid may edit locally: same fields and rows, no tie to the source.
ResultSet MakeUpdatableCopy(const ResultSet& records);

} // namespace tarvix::db
