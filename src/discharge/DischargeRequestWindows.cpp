/*
 * Fills the caller's two registries for the customs requests, with the window half also callable
 * alone.
 */
#include "DischargeRequestWindows.h"

#include "FRM_ATMP.h"
#include "FRM_Cerere_ATMP.h"
#include "FRM_Lista_Cerere_ATMP.h"
#include "Frm_Cerere_DVE.h"
#include "Frm_Cerere_DVOT_Lichidare.h"
#include "Frm_Cerere_IMP.h"
#include "Frm_Decont_Arad.h"

#include "discharge/logic/DvotSheet.h"
#include "discharge/logic/RequestSources.h"

#include "widgets/WindowRegistry.h"

namespace tarvix {

void registerDischargeRequestWindows(ui::WindowRegistry& windows)
{
    windows.registerWindow<Frm_Cerere_DVOT_Lichidare>();
    windows.registerWindow<Frm_Cerere_DVE>();
    windows.registerWindow<Frm_Decont_Arad>();
    windows.registerWindow<Frm_Cerere_IMP>();
    windows.registerWindow<FRM_Cerere_ATMP>();
    // The last two windows take an explicit name and a lambda returning a new instance; a changed
    // string changes the key they are entered under.
    windows.registerFactory(QStringLiteral("FRM_Lista_Cerere_ATMP"), [] { return new FRM_Lista_Cerere_ATMP; });
    windows.registerFactory(QStringLiteral("FRM_ATMP"), [] { return new FRM_ATMP; });
}

void registerDischargeRequests(ui::WindowRegistry& windows, db::ProcedureRegistry& procedures)
{
    registerDischargeRequestWindows(windows);
    // Two separate sets of procedures go in here; a caller that registers the windows alone gets
    // neither.
    discharge::registerRequestProcedures(procedures);
    discharge::registerSheetProcedures(procedures);
}

} // namespace tarvix
