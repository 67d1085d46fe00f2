#pragma once

#include <QString>

namespace tarvix {

// Facts about the machine that start-up notes in the application state.
struct MachineInfo {
    // The platform family: 2 when integrated (operating-system) security can be offered,
    // which holds on every platform this program runs on; sets WindowsVersionText.
    static int WindowsVersion();
    // The user locale's decimal separator.
    static QString DecimalSeparator();
    // The operating-system user, or "N/A" when it cannot be read.
    static QString CurrentUserName();
    // The computer's name, or "?" when it cannot be read.
    static QString ComputerName();
};

} // namespace tarvix
