/*
 * Fills the given registry by calling each family's register function in turn.
 */
#include "AllProcedures.h"

#include "ProcedureRegistry.h"

namespace tarvix::db {

void registerAllProcedures(ProcedureRegistry& registry)
{
    registerReturnProcedures(registry);
    registerImpProcedures(registry);
}

} // namespace tarvix::db
