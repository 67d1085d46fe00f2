/*
 * Adds the declaration windows to the window registry and the declaration, value declaration and
 * parcel procedures to the procedure registry. registerDeclarations does both;
 * registerDeclarationWindows can be called alone when only the windows are needed.
 */
#include "DeclarationsRegistration.h"

#include "Frm_Colet.h"
#include "Frm_Genereaza_SAD.h"
#include "Frm_Genereaza_SAD_Export.h"
#include "Frm_Greutate_Bruta.h"
#include "Frm_Pagini_Prima.h"
#include "Frm_Pagini_Restul.h"

#include "declarations/logic/DeclarationProcedures.h"
#include "declarations/logic/DvvProcedures.h"
#include "declarations/logic/ParcelProcedures.h"
#include "widgets/WindowRegistry.h"

namespace tarvix {

void registerDeclarationWindows(ui::WindowRegistry& windows)
{
    windows.registerWindow<Frm_Genereaza_SAD>();
    windows.registerWindow<Frm_Genereaza_SAD_Export>();
    windows.registerWindow<Frm_Greutate_Bruta>();
    windows.registerWindow<Frm_Pagini_Prima>();
    // Registered by an explicit name and a factory that creates a new window on each call, unlike
    // the others, which are registered by type.
    windows.registerFactory(QStringLiteral("Frm_Pagini_Restul"), [] { return new Frm_Pagini_Restul; });
    windows.registerWindow<Frm_Colet>();
}

void registerDeclarations(ui::WindowRegistry& windows, db::ProcedureRegistry& procedures)
{
    registerDeclarationWindows(windows);
    declarations::registerDeclarationProcedures(procedures);
    declarations::registerValueDeclarationProcedures(procedures);
    declarations::registerParcelProcedures(procedures);
}

} // namespace tarvix
