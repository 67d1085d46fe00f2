/*
 * Passes the window registry to one function and the procedure and printout registries to another,
 * keeping no state itself.
 */
#include "ReportsRegistration.h"

#include "ReportWindows.h"

#include "reports/logic/ReportRegistration.h"

namespace tarvix::reports {

void registerReports(ui::WindowRegistry& windows, db::ProcedureRegistry& procedures, BuiltInReports& printouts)
{
    registerReportWindows(windows);
    registerAllReports(procedures, printouts);
}

} // namespace tarvix::reports
