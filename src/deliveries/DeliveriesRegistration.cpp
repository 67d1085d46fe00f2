/*
 * Gathers the deliveries' registrations in one call: three groups of windows go into the window
 * registry, then the procedures into theirs.
 */
#include "DeliveriesRegistration.h"

#include "ClosingWindows.h"
#include "DeliveryListWindows.h"
#include "DeliveryWindows.h"

#include "deliveries/logic/DeliveryProcedures.h"

namespace tarvix {

void registerDeliveries(ui::WindowRegistry& windows, db::ProcedureRegistry& procedures)
{
    registerDeliveryListWindows(windows);
    registerDeliveryWindows(windows);
    registerClosingWindows(windows);
    deliveries::registerDeliveryProcedures(procedures);
}

} // namespace tarvix
