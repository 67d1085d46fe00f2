#include "TariffWindows.h"

#include "Frm_HS.h"
#include "Frm_IMP_Taxare_Tarif.h"

#include "widgets/WindowRegistry.h"

namespace tarvix {

void registerTariffWindows(ui::WindowRegistry& registry)
{
    registry.registerWindow<Frm_HS>();
    registry.registerWindow<Frm_IMP_Taxare_Tarif>();
}

} // namespace tarvix
