/*
 * Puts the exemption windows and procedures into the program's two registries; the full
 * registration goes through the windows-only one.
 */
#include "ExemptionRegistration.h"

#include "Frm_Lista_Scutire.h"
#include "Frm_Scutire.h"
#include "Frm_Verificare_Scutire.h"
#include "stock/logic/ExemptionCheck.h"
#include "widgets/WindowRegistry.h"

namespace tarvix {

void registerExemptions(ui::WindowRegistry& windows, db::ProcedureRegistry& procedures)
{
    registerExemptionWindows(windows);
    stock::registerExemptionProcedures(procedures);
}

void registerExemptionWindows(ui::WindowRegistry& windows)
{
    // The window is made without a parent and frees itself on close through WA_DeleteOnClose.
    windows.registerFactory(QStringLiteral("Frm_Lista_Scutire"), [] { return new Frm_Lista_Scutire; });
    windows.registerWindow<Frm_Scutire>();
    windows.registerWindow<Frm_Verificare_Scutire>();
}

} // namespace tarvix
