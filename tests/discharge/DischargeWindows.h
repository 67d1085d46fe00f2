#pragma once

#include "widgets/WindowRegistry.h"

#include <QCoreApplication>
#include <QEvent>

namespace tarvix::test {

// Closes every window a discharge test opened, their deletion included.
inline void closeDischargeWindows()
{
    ui::WindowRegistry::instance().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace tarvix::test
