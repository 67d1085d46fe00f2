#pragma once

#include "database/ResultSet.h"

namespace tarvix::db {
class RecordSet;
}

namespace tarvix {

// Every row of a record set, under its field names as the schema spells them, as rows for a
// workbook: numbers held as decimals become doubles. The record set's cursor does not move.
class TariffLevelRows {
public:
    static db::ResultSet of(const db::RecordSet& records);
};

} // namespace tarvix
