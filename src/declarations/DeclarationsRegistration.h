#pragma once

namespace tarvix::db {
class ProcedureRegistry;
}
namespace tarvix::ui {
class WindowRegistry;
}

namespace tarvix {

// The declaration windows (Frm_Genereaza_SAD, Frm_Genereaza_SAD_Export, the value declaration's
// Frm_Pagini_Prima and Frm_Pagini_Restul, the parcel window Frm_Colet) and the declaration,
// value declaration and parcel procedures. Registering twice changes nothing.
void registerDeclarationWindows(ui::WindowRegistry& windows);
void registerDeclarations(ui::WindowRegistry& windows, db::ProcedureRegistry& procedures);

} // namespace tarvix
