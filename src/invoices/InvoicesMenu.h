#pragma once

#include "firmui/MenuCommand.h"

namespace tarvix {

// The invoices' entries of the main menu: the export invoices and the exemption invoices.
QList<MenuNode> invoicesMenuItems();

} // namespace tarvix
