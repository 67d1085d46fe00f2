/*
 * Applies the shared document list filter and year query to deliveries by naming their table, date
 * field and goods field; the db layer does the rest.
 */
#include "DeliveryListFilter.h"

namespace tarvix::deliveries {

db::SqlCondition deliveryListCondition(const db::Dialect& dialect, const DeliveryListFilter& filter)
{
    return filter.condition(dialect, QStringLiteral("Document_Data"), QStringLiteral("Cod_Intrare_Sursa"));
}

QList<int> deliveryYears(const db::Database& firm, int currentYear)
{
    return db::documentYears(firm, QStringLiteral("Iesiri_Antet"), QStringLiteral("Document_Data"), currentYear);
}

} // namespace tarvix::deliveries
