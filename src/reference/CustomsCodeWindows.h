#pragma once

namespace tarvix::ui {
class WindowRegistry;
}

namespace tarvix {

// Registers the editors of operation kinds (Frm_Fel_Intrari) and of additional codes
// (Frm_Aditional_ASY, Frm_Aditional_Adauga), which open by name, and the explanatory notes
// (Frm_Explicativ, opened by name or with an ExplanatoryNotesRequest).
void registerCustomsCodeWindows(ui::WindowRegistry& registry);

} // namespace tarvix
