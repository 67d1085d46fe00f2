#include "MakeUpdatableCopy.h"

namespace tarvix::db {

ResultSet MakeUpdatableCopy(const ResultSet& records)
{
    ResultSet copy(records.fields());
    for (int row = 0; row < records.rowCount(); ++row)
        copy.appendRow(records.row(row));
    return copy;
}

} // namespace tarvix::db
