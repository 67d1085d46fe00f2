#pragma once

#include <QIcon>

namespace tarvix::ui {

// The program's icon, drawn in code: a white "T" on a dark blue rounded square, in the sizes
// window frames, task bars and file managers ask for. Every window of the program carries it.
struct ProgramIcon {
    static QIcon get();
};

} // namespace tarvix::ui
