#include "ReportRegistration.h"

#include "BuiltInReports.h"
#include "ReportCatalogue.h"
#include "database/procedures/ProcedureRegistry.h"

namespace tarvix::reports {

void registerAllReports(db::ProcedureRegistry& procedures, BuiltInReports& builtIns)
{
    Q_UNUSED(builtIns) // the printouts' families add themselves here
    registerCatalogueProcedures(procedures);
}

void registerAllReports()
{
    registerAllReports(db::ProcedureRegistry::instance(), BuiltInReports::instance());
}

} // namespace tarvix::reports
