#pragma once

#include "database/Database.h"

#include <QStringList>

namespace tarvix::discharge {

// The lists of the discharge selection over the entries (DVOT) or the deliveries (DVE):
// the years of the declaration dates, newest first (none: the current year; rows without a date
// give an empty item), the months of a year, highest first, and the regimes, descending (none:
// "5100"; a missing regime gives an empty item).
QStringList selectionYears(const db::Database& firm, bool imports, int currentYear);
QStringList selectionMonths(const db::Database& firm, bool imports, int year);
QStringList selectionRegimes(const db::Database& firm, bool imports);

} // namespace tarvix::discharge
