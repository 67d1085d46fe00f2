#include "DeclarationsRegistration.h"

#include "Frm_Colet.h"
#include "Frm_Genereaza_SAD.h"
#include "Frm_Genereaza_SAD_Export.h"

#include "declarations/logic/DeclarationProcedures.h"
#include "declarations/logic/ParcelProcedures.h"
#include "widgets/WindowRegistry.h"

namespace tarvix {

void registerDeclarationWindows(ui::WindowRegistry& windows)
{
    windows.registerWindow<Frm_Genereaza_SAD>();
    windows.registerWindow<Frm_Genereaza_SAD_Export>();
    windows.registerWindow<Frm_Colet>();
}

void registerDeclarations(ui::WindowRegistry& windows, db::ProcedureRegistry& procedures)
{
    registerDeclarationWindows(windows);
    declarations::registerDeclarationProcedures(procedures);
    declarations::registerParcelProcedures(procedures);
}

} // namespace tarvix
