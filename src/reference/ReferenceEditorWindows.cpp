#include "ReferenceEditorWindows.h"

#include "Frm_Actualizari_Generale.h"
#include "Frm_HS_Restrictii.h"
#include "Frm_UM_Supl.h"

#include "widgets/WindowRegistry.h"

namespace tarvix {

void registerReferenceEditorWindows(ui::WindowRegistry& registry)
{
    registry.registerWindow<Frm_Actualizari_Generale>();
    registry.registerWindow<Frm_UM_Supl>();
    registry.registerWindow<Frm_HS_Restrictii>();
}

} // namespace tarvix
