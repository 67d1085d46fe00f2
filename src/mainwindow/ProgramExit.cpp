#include "ProgramExit.h"

#include "session/AppState.h"
#include "widgets/WindowRegistry.h"

#include <QCoreApplication>

#include <algorithm>
#include "firmui/FirmWindow.h"

namespace tarvix {

namespace {
ProgramExit::EndHandler& endHandler()
{
    static ProgramExit::EndHandler handler;
    return handler;
}
} // namespace

bool ProgramExit::closeWindowsAndConnection(const QString& keep)
{
    auto& registry = ui::WindowRegistry::instance();
    QStringList names = registry.loadedNames();
    std::reverse(names.begin(), names.end());
    for (const QString& name : names)
        if (name.compare(keep, Qt::CaseInsensitive) != 0 && !registry.unload(name))
            return false;

    try {
        FirmWindow::session().CommonConnection.close();
    } catch (...) {
        // A failing close does not keep the program from ending.
    }
    return true;
}

void ProgramExit::endProgram()
{
    if (endHandler()) {
        endHandler()();
        return;
    }
    QCoreApplication::quit();
}

void ProgramExit::installEndHandler(EndHandler handler)
{
    endHandler() = std::move(handler);
}

void ProgramExit::removeEndHandler()
{
    endHandler() = nullptr;
}

} // namespace tarvix
