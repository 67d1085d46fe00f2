#pragma once

#include "firmui/MenuCommand.h"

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

// The reports' entries of the main menu: the goods received from the EU and the packaging.
QList<MenuNode> reportsMenuItems();

} // namespace tarvix::reports
