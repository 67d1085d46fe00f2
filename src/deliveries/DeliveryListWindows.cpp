/*
 * Makes the selection dialog known to the window registry by name, through a factory, and the
 * delivery list by its type.
 */
#include "DeliveryListWindows.h"

#include "Frm_Lista_Iesiri.h"
#include "Frm_Selectie_Iesiri.h"

#include "widgets/WindowRegistry.h"

namespace tarvix {

void registerDeliveryListWindows(ui::WindowRegistry& registry)
{
    registry.registerFactory(QStringLiteral("Frm_Selectie_Iesiri"), [] { return new Frm_Selectie_Iesiri; });
    registry.registerWindow<Frm_Lista_Iesiri>();
}

} // namespace tarvix
