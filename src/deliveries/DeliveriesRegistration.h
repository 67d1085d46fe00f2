#pragma once

#include "firmui/MenuCommand.h"

namespace tarvix::ui {
class WindowRegistry;
}
namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix {

// The deliveries' one registration: their list, editor and closing windows and their procedures
// (deliveries::registerDeliveryProcedures, which adds the consumption procedures). Registering
// twice changes nothing.
void registerDeliveries(ui::WindowRegistry& windows, db::ProcedureRegistry& procedures);

// The deliveries' entries of the main menu: the deliveries and the technological sheets.
QList<MenuNode> deliveriesMenuItems();

} // namespace tarvix
