#pragma once

namespace tarvix::db {

class ProcedureRegistry;

// Registers every procedure family; each family file has its own register function.
void registerAllProcedures(ProcedureRegistry& registry);

void registerReturnProcedures(ProcedureRegistry& registry);
void registerImpProcedures(ProcedureRegistry& registry);

} // namespace tarvix::db
