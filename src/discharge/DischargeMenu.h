#pragma once

#include "firmui/MenuCommand.h"

namespace tarvix {

// The discharge's entries of the main menu: the open declarations and closing operations, the
// discharge reports and the replacement of guarantee letters.
QList<MenuNode> dischargeMenuItems();

} // namespace tarvix
