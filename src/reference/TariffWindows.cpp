#include "TariffWindows.h"

#include "Frm_HS.h"
#include "Frm_IMP_Taxare_Tarif.h"

#include "session/AppState.h"
#include "widgets/WindowRegistry.h"

namespace tarvix {

void registerTariffWindows(ui::WindowRegistry& registry)
{
    registry.registerFactory(QStringLiteral("Frm_HS"),
                             [] { return new Frm_HS(TariffBrowserRequest::fromAppState(AppState::instance())); });
    registry.registerFactory(QStringLiteral("Frm_IMP_Taxare_Tarif"), [] { return new Frm_IMP_Taxare_Tarif; });
}

} // namespace tarvix
