#pragma once

#include "core/DecimalFwd.h"
#include "database/Database.h"
#include "database/DocumentKeys.h"

#include <QDate>
#include <optional>

namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix::deliveries {

// Registers the delivery procedures (Return_Manopera, and the consumption and closing procedures
// of ConsumptionProcedures.h) into the registry under their names. The
// programs call it at start-up next to the window catalogue, the tests through their delivery
// fixture; calling it again changes nothing.
void registerDeliveryProcedures(db::ProcedureRegistry& registry);

// Return_Manopera: the labour price of a finished product for a recipient at a date, from
// PF_Manopera. Parameters: 1 the article, 2 the date (a date, or its ISO text), 3 the recipient
// (may be empty), 4 output: the price, Null when none applies.
std::optional<Decimal> labourPrice(const db::Database& firm, const QString& article, const QDate& date,
                                   const QString& recipient);

// Whether consumption rows exist for the delivery (the firm database's view Iesiri_Consumate,
// the one test of consumption).
bool deliveryConsumed(const db::Database& firm, const db::DeliveryKey& key);

// Whether the delivery is closed (Validat non-zero); false for a delivery that is not saved.
bool deliveryValidated(const db::Database& firm, const db::DeliveryKey& key);

// Whether a header row with this key is saved.
bool deliverySaved(const db::Database& firm, const db::DeliveryKey& key);

} // namespace tarvix::deliveries
