#include "StartupWindows.h"

#include "startup/Frm_Configurare.h"
#include "startup/Frm_Selectie_Firma.h"
#include "startup/Frm_Setari.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

namespace tarvix {

void registerStartupWindows(ui::WindowRegistry& registry)
{
    registry.registerWindow<Frm_Configurare>();
    registry.registerWindow<Frm_Selectie_Firma>();
    registry.registerFactory(QStringLiteral("Frm_Setari"), [] { return new Frm_Setari; });
}

bool refuseSecondInstance(bool thisIsTheOnlyCopy)
{
    if (thisIsTheOnlyCopy)
        return false;
    ui::MessageBox::show(QStringLiteral("Aplicatia ruleaza deja !"), QString(), ui::MessageBox::Icon::Error);
    return true;
}

} // namespace tarvix
