#include "DeliveryDocumentCommands.h"

#include "database/Dialect.h"
#include "database/EngineDialect.h"
#include "database/ResultSet.h"
#include "database/TransactionGuard.h"

#include <optional>

namespace tarvix::deliveries {

namespace {

// Whether the delivery exists and is closed, read inside the caller's transaction with the
// delivery's header locked, so that what is read holds until the caller's change: a closing,
// deletion or reopening of the same delivery on another workstation waits, or is waited for and
// then read as it left the delivery.
std::optional<bool> closedState(const db::Database& firm, const db::DeliveryKey& key)
{
    const db::SqlCondition where = key.condition();
    firm.engineDialect().lockRowsUntilTransactionEnds(
        firm, QStringLiteral("Iesiri_Antet"), where,
        QStringLiteral("livrarea %1 din %2").arg(key.Document_Numar, key.Document_Data.toString(QStringLiteral("dd.MM.yyyy"))));
    const db::ResultSet rows =
        firm.query(QStringLiteral("SELECT COALESCE(Validat, 0) FROM Iesiri_Antet") + where.where(), where.params);
    if (rows.rowCount() == 0)
        return std::nullopt;
    return rows.value(0, 0).toInt() != 0;
}

bool hasTable(const db::Database& firm, const QString& name)
{
    const db::Dialect& dialect = firm.dialect();
    for (const QString& table : firm.engineDialect().tablesOf(firm))
        if (dialect.sameIdentifier(table, dialect.foldIdentifier(name)))
            return true;
    return false;
}

} // namespace

DeliveryChange deleteDelivery(const db::Database& firm, const db::DeliveryKey& key)
{
    const db::SqlCondition where = key.condition();
    db::TransactionGuard transaction(firm);
    const std::optional<bool> closed = closedState(firm, key);
    if (!closed)
        return DeliveryChange::Missing;
    if (*closed)
        return DeliveryChange::Closed;
    firm.exec(QStringLiteral("DELETE FROM Iesiri_Antet") + where.where(), where.params);
    transaction.commit();
    return DeliveryChange::Done;
}

DeliveryChange reopenDelivery(const db::Database& firm, const db::DeliveryKey& key, bool deleteNeed)
{
    const db::SqlCondition where = key.condition();
    db::TransactionGuard transaction(firm);
    const std::optional<bool> closed = closedState(firm, key);
    if (!closed)
        return DeliveryChange::Missing;
    if (!*closed)
        return DeliveryChange::NotOpen;
    firm.exec(QStringLiteral("UPDATE Iesiri_Antet SET Validat = 0, Filtru_Consum = NULL") + where.where(),
              where.params);
    // The need rows come with the material need; a firm without that table has none.
    if (deleteNeed && hasTable(firm, QStringLiteral("Iesiri_Necesar")))
        firm.exec(QStringLiteral("DELETE FROM Iesiri_Necesar") + where.where(), where.params);
    transaction.commit();
    return DeliveryChange::Done;
}

} // namespace tarvix::deliveries
