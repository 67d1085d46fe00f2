#pragma once

#include "firmui/MenuCommand.h"

namespace tarvix {

// The menu bar of the main window: every group, submenu, item and separator in order, with
// what each item does.
const QList<MenuGroup>& mainMenuTable();

// The entry (item or submenu) of that object name, or nullptr.
const MenuNode* findMenuNode(const QString& name);

} // namespace tarvix
