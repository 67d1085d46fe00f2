#include "EntryWindows.h"

#include "Frm_INTRARI.h"
#include "Frm_Redistribuire.h"

#include "widgets/WindowRegistry.h"

namespace tarvix {

void registerEntryWindows(ui::WindowRegistry& registry)
{
    registry.registerWindow<Frm_INTRARI>();
    registry.registerWindow<Frm_Redistribuire>();
}

} // namespace tarvix
