/*
 * Gathers the reports module's registrations in one call: catalogue, printout, register and picker
 * procedures go to one registry, printouts to the other.
 */
#include "ReportRegistration.h"

#include "BuiltInPrintouts.h"
#include "BuiltInReports.h"
#include "PrintoutProcedures.h"
#include "PickerReportData.h"
#include "RegisterData.h"
#include "RegisterPrintout.h"
#include "ReportCatalogue.h"
#include "database/procedures/ProcedureRegistry.h"

namespace tarvix::reports {

// Both registries belong to the caller and are filled in place.
void registerAllReports(db::ProcedureRegistry& procedures, BuiltInReports& builtIns)
{
    registerCatalogueProcedures(procedures);
    registerPrintoutProcedures(procedures);
    registerPrintouts(builtIns);
    registerRegisterProcedures(procedures);
    registerRegisterPrintouts(builtIns);
    registerPickerReportProcedures(procedures);
}

void registerAllReports()
{
    // The two arguments select the overload above, so this does not recurse.
    registerAllReports(db::ProcedureRegistry::instance(), BuiltInReports::instance());
}

} // namespace tarvix::reports
