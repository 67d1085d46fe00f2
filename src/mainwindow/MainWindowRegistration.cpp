#include "MainWindowRegistration.h"

#include "Frm_Meniu_Principal.h"

#include "firmui/FirmWindow.h"
#include "firmui/GridSettings.h"
#include "startup/Frm_Setari.h"
#include "widgets/WindowRegistry.h"

namespace tarvix {

void registerMainWindow(tarvix::ui::WindowRegistry& registry)
{
    registry.registerWindow<Frm_Meniu_Principal>();
    // Saved settings recolour the grids and the main window's menus.
    registry.whenLoaded<Frm_Setari>([&registry](Frm_Setari& settings) {
        QObject::connect(&settings, &Frm_Setari::settingsSaved, &settings, [&registry] {
            GridSettings::applyColours(FirmWindow::session());
            auto* main = qobject_cast<Frm_Meniu_Principal*>(registry.find(ui::windowNameOf<MainWindowRequest>()));
            if (main)
                main->recolourMenus();
        });
    });
}

} // namespace tarvix
