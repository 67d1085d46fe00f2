#include "EntriesRegistration.h"

#include "EntryWindows.h"

#include "entries/logic/EntryProcedures.h"
#include "entries/logic/StockPrintouts.h"

namespace tarvix {

void registerEntries(ui::WindowRegistry& windows, db::ProcedureRegistry& procedures, reports::BuiltInReports& printouts)
{
    registerEntryWindows(windows);
    entries::registerEntryProcedures(procedures);
    entries::registerStockPrintouts(printouts);
}

} // namespace tarvix
