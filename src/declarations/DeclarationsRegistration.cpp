#include "DeclarationsRegistration.h"

#include "Frm_Genereaza_SAD.h"
#include "Frm_Genereaza_SAD_Export.h"

#include "declarations/logic/DeclarationProcedures.h"
#include "widgets/WindowRegistry.h"

namespace tarvix {

void registerDeclarationWindows(ui::WindowRegistry& windows)
{
    windows.registerWindow<Frm_Genereaza_SAD>();
    windows.registerWindow<Frm_Genereaza_SAD_Export>();
}

void registerDeclarations(ui::WindowRegistry& windows, db::ProcedureRegistry& procedures)
{
    registerDeclarationWindows(windows);
    declarations::registerDeclarationProcedures(procedures);
}

} // namespace tarvix
