/*
 * Makes the delivery editor window known to the window registry by type.
 */
#include "DeliveryWindows.h"

#include "Frm_Iesiri.h"

#include "widgets/WindowRegistry.h"

namespace tarvix {

void registerDeliveryWindows(ui::WindowRegistry& registry)
{
    registry.registerWindow<Frm_Iesiri>();
}

} // namespace tarvix
