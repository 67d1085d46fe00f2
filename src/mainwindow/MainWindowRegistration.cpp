#include "MainWindowRegistration.h"

#include "Frm_Meniu_Principal.h"

#include "widgets/WindowRegistry.h"

namespace tarvix {

void registerMainWindow(tarvix::ui::WindowRegistry& registry)
{
    registry.registerWindow<Frm_Meniu_Principal>();
}

} // namespace tarvix
