#pragma once

#include "firmui/MenuCommand.h"

namespace tarvix {

// The stock's entry of the main menu: the stock card ("Fisa de magazie").
QList<MenuNode> stockMenuItems();

} // namespace tarvix
