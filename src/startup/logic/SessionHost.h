#pragma once

#include <QString>
#include <functional>

namespace tarvix {

// How the firm opening reaches the main window, which lives in a library above this one:
// the program's start installs the step that loads the main window, writes its footer, applies
// the working module and brings it to the front.
struct SessionHost {
    using ShowMainWindow = std::function<void(const QString& module)>;
    static ShowMainWindow& showMainWindow()
    {
        static ShowMainWindow step;
        return step;
    }
};

} // namespace tarvix
