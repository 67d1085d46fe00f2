#pragma once

#include "firmui/MenuCommand.h"

namespace tarvix {

class Frm_Meniu_Principal;

// Runs the menu's commands in their fixed order of steps.
class MenuCommandRunner {
public:
    // Whether the command can run now: it has its own action, or its target window is known
    // to the window registry and, when it hands over a request, takes that request.
    static bool isAvailable(const MenuCommand& command);

    // Runs an available command (an unavailable one does nothing); an error it lets escape is
    // shown as a failed command (ui::asCommand) and the program goes on.
    static void run(const MenuCommand& command, Frm_Meniu_Principal& mainWindow);

private:
    static void runSteps(const MenuCommand& command, Frm_Meniu_Principal& mainWindow);
};

} // namespace tarvix
