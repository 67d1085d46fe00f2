#pragma once

#include "firmui/MenuCommand.h"

namespace tarvix {

// The take-overs' entries of the main menu: the external data and whole packages of the entries
// and deliveries, and the take-over models of "Setari". Their windows come with the subsystem.
QList<MenuNode> takeoverMenuItems();

} // namespace tarvix
