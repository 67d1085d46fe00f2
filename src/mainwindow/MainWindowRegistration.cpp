#include "MainWindowRegistration.h"

#include "Frm_Meniu_Principal.h"

#include "widgets/WindowRegistry.h"

namespace tarvix {

void registerMainWindow(tarvix::ui::WindowRegistry& registry)
{
    registry.registerFactory(QStringLiteral("Frm_Meniu_Principal"), [] { return new Frm_Meniu_Principal; });
}

} // namespace tarvix
