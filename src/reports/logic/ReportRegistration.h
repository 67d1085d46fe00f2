#pragma once

namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix::reports {

class BuiltInReports;

// The one place where the program and the tests register what the report window runs: the
// catalogue's procedures (Return_Report, Return_Report_SUB), the catalogue reports' data
// procedures and the built-in printouts. Each family has a register function of its own,
// called from here. Registering twice changes nothing.
void registerAllReports(db::ProcedureRegistry& procedures, BuiltInReports& builtIns);
// The same into the program's registries.
void registerAllReports();

} // namespace tarvix::reports
