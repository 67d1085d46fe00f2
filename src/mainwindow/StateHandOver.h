#pragma once

#include "mainwindow/MenuCommand.h"

namespace tarvix {

// Writes the values a menu command hands over into the fields of the application state that
// carry their names. A command can run only when every value it hands over has its field,
// and every value it takes from the session has a field to be read from.
struct StateHandOver {
    static bool knows(const QList<HandOverValue>& values);
    // Every value taken from the session names a field that can be read.
    static bool canResolve(const QList<HandOverValue>& values);
    // The values with those taken from the session read now.
    static QList<HandOverValue> resolve(const QList<HandOverValue>& values);
    static void apply(const QList<HandOverValue>& values);
};

} // namespace tarvix
