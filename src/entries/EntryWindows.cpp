#include "EntryWindows.h"

#include "Frm_INTRARI.h"

#include "widgets/WindowRegistry.h"

namespace tarvix {

void registerEntryWindows(ui::WindowRegistry& registry)
{
    registry.registerWindow<Frm_INTRARI>();
}

} // namespace tarvix
