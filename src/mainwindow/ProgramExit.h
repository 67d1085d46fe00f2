#pragma once

#include <QString>

#include <functional>

namespace tarvix {

// The end of the program: the other open windows run their own close work (lists save their
// column order, editors their layout), newest first; the common connection is closed; the
// event loop ends.
class ProgramExit {
public:
    // Closes every open window but the one named `keep`, then the common connection. A window
    // that refuses to close (its user kept unsaved work) stops the exit: false, and the
    // connection stays open.
    static bool closeWindowsAndConnection(const QString& keep);
    // Ends the event loop (tests install a handler that records the request instead).
    static void endProgram();

    using EndHandler = std::function<void()>;
    static void installEndHandler(EndHandler handler);
    static void removeEndHandler();
};

} // namespace tarvix
