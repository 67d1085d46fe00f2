/*
 * Reads two fixed lists from the database it is given, anew on each call; the fields come sorted
 * by name, while the operators have no set order.
 */
#include "ConsumptionFilterLists.h"

namespace tarvix::deliveries {

db::ResultSet consumptionFilterSigns(const db::Database& common)
{
    return common.query(QStringLiteral("SELECT Semn, ValoareImplicita FROM Semne"));
}

db::ResultSet consumptionFilterFields(const db::Database& common)
{
    return common.query(QStringLiteral("SELECT FieldName, TableName, FieldType, Valoare_Implicita FROM Fitru_Campuri "
                                       "WHERE Implicit = 0 ORDER BY FieldName"));
}

} // namespace tarvix::deliveries
