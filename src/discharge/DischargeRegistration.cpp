/*
 * Passes the caller's window registry and procedure registry to the two halves of the discharge
 * registration, opening no window itself.
 */
#include "DischargeRegistration.h"

#include "Frm_DVNumar.h"
#include "Frm_DVOT_Firma.h"
#include "Frm_Expirate_30.h"
#include "GuaranteeWindows.h"
#include "Frm_DVOT_Termene.h"
#include "Frm_Lista_DVE.h"
#include "Frm_Prelungire_Termen.h"
#include "Frm_Selectie_Deblocari.h"
#include "discharge/logic/DischargeProcedures.h"
#include "widgets/WindowRegistry.h"

namespace tarvix {

void registerDischarge(ui::WindowRegistry& windows, db::ProcedureRegistry& procedures)
{
    registerDischargeWindows(windows);
    discharge::registerDischargeProcedures(procedures);
}

void registerDischargeWindows(ui::WindowRegistry& windows)
{
    windows.registerWindow<Frm_Selectie_Deblocari>();
    windows.registerWindow<Frm_DVOT_Termene>();
    windows.registerWindow<Frm_Lista_DVE>();
    windows.registerWindow<Frm_DVNumar>();
    windows.registerWindow<Frm_Prelungire_Termen>();
    windows.registerWindow<Frm_DVOT_Firma>();
    // These two are entered with a written-out name and a lambda that makes a new window per call,
    // so the string has to stay the one callers open the window by.
    windows.registerFactory(QStringLiteral("Frm_SG_Selectie"), [] { return new Frm_SG_Selectie; });
    windows.registerFactory(QStringLiteral("Frm_SG_Inlocuire"), [] { return new Frm_SG_Inlocuire; });
    windows.registerWindow<Frm_Expirate_30>();
}

} // namespace tarvix
