#include "CodeListWindows.h"

#include "FRM_Altele.h"
#include "Frm_Lista_tabele.h"

#include "widgets/WindowRegistry.h"

namespace tarvix {

void registerCodeListWindows(ui::WindowRegistry& registry)
{
    registry.registerWindow<Frm_Lista_tabele>();
    registry.registerWindow<FRM_Altele>();
}

} // namespace tarvix
