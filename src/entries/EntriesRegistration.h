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
}

namespace tarvix {

// The import entries' one registration: their windows (EntryWindows.h), their procedures
// (entries::registerEntryProcedures) and the stock printouts (entries::registerStockPrintouts).
// Registering twice changes nothing.
void registerEntries(ui::WindowRegistry& windows, db::ProcedureRegistry& procedures,
                     reports::BuiltInReports& printouts);

// The entries' items of the main menu: the import invoices and the entries' stock.
QList<MenuNode> entriesMenuItems();

} // namespace tarvix
