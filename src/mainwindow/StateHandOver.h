#pragma once

#include "mainwindow/MenuCommand.h"

namespace tarvix {

// Writes the values a menu command hands over into the fields of the application state that
// carry their names. A command can run only when every value it hands over has its field.
struct StateHandOver {
    static bool knows(const QList<HandOverValue>& values);
    static void apply(const QList<HandOverValue>& values);
};

} // namespace tarvix
