#pragma once

#include "RecordSet.h"
#include "ResultSet.h"

#include <memory>

namespace tarvix::db {

// A new, disconnected record set with the same fields and rows as `records`, every field of
// which can be changed locally: edits, new rows and deletions change the copy only, never the
// source or a database. Values keep their types; each column takes the type its values share
// (whole numbers and fractions together as fractions; a column of Nulls or of mixed types takes
// any value), so that what a grid types into it is converted to that type.
std::unique_ptr<RecordSet> MakeUpdatableCopy(const ResultSet& records);

} // namespace tarvix::db
