#pragma once

namespace tarvix::ui {
class WindowRegistry;
}
namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix::reports {

class BuiltInReports;

// The report engine's one registration: the report window and pickers (ReportWindows.h), the
// catalogue's and the printouts' procedures and the engine's own built-in printouts
// (registerAllReports). Registering twice changes nothing.
void registerReports(ui::WindowRegistry& windows, db::ProcedureRegistry& procedures, BuiltInReports& printouts);

} // namespace tarvix::reports
