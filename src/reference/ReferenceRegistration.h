#pragma once

#include "firmui/MenuCommand.h"

namespace tarvix::ui {
class WindowRegistry;
}
namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix {

// The reference tables' one registration: the tariff browser and its restrictions and rates
// (TariffWindows.h), the code lists and link trees (CodeListWindows.h), the customs code windows
// (CustomsCodeWindows.h) and the table editor (ReferenceEditorWindows.h), with the column search
// (Ctrl+F) of the tariff browser and of the table editor, and the tariff's procedures
// (ReferenceProcedures.h). Registering twice changes nothing.
void registerReference(ui::WindowRegistry& windows, db::ProcedureRegistry& procedures);

// The reference tables' entries of the main menu: the code lists, the customs tariff's levels,
// the tables of the editor, the restrictions and the additional codes.
QList<MenuNode> referenceMenuItems();

} // namespace tarvix
