#pragma once

namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix::reports {

class BuiltInReports;

// Registers what the report engine itself gives the report window: the catalogue's procedures
// (Return_Report, Return_Report_SUB), the catalogue reports' data procedures and the engine's own
// built-in printouts (a subsystem registers its printouts through its registration entry, as the
// entries do their stock printouts). Each family has a register function of its own, called from
// here. Registering twice changes nothing.
void registerAllReports(db::ProcedureRegistry& procedures, BuiltInReports& builtIns);
// The same into the program's registries.
void registerAllReports();

} // namespace tarvix::reports
