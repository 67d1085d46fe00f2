#pragma once

#include <QIcon>

namespace tarvix::admin {

// The main window's icon, which the administration windows copy into their own.
struct MainWindowIcon {
    static QIcon get();
};

} // namespace tarvix::admin
