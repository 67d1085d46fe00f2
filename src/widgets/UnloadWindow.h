#pragma once

#include "widgets/WindowRegistry.h"

#include <QWidget>

namespace tarvix::ui {

// Unloads a window: through the registry when it loaded it (so that it is no longer listed as
// loaded from this moment on), otherwise by closing it.
inline void unloadWindow(QWidget* window)
{
    auto& registry = WindowRegistry::instance();
    if (registry.find(window->objectName()) == window)
        registry.unload(window->objectName());
    else
        window->close();
}

} // namespace tarvix::ui
