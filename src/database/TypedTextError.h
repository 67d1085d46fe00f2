#pragma once

#include "DbError.h"

#include <QVariantList>

namespace tarvix::db {

// A text that no text column can hold (a NUL character), typed for a search, a filter or a
// lookup or given to be written: refused with a message before it reaches SQL, where the engines
// would cut it or report a statement error.
class TypedTextError : public DbError {
public:
    explicit TypedTextError(const QString& message) : DbError(message) {}

    // Throws when the text typed for a search holds a NUL character.
    static void check(const QString& text);
    // Throws when a value about to be bound to a statement is a text with a NUL character:
    // the one check every bound value passes, on both engines.
    static void checkValues(const QVariantList& values);
};

} // namespace tarvix::db
