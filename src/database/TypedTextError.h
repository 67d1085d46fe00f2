#pragma once

#include "DbError.h"

namespace tarvix::db {

// A text typed for a search, a filter or a lookup that no text column can hold (a NUL
// character): refused with a message before it reaches SQL, where the engines would cut it
// or report a statement error.
class TypedTextError : public DbError {
public:
    explicit TypedTextError(const QString& message) : DbError(message) {}

    // Throws when the text holds a NUL character.
    static void check(const QString& text);
};

} // namespace tarvix::db
