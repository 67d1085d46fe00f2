#pragma once

#include <QString>

namespace tarvix::db {

// PostgreSQL folds unquoted identifiers to lower case. Names shown to the user (grid headers,
// Excel header rows) take the spelling of the schema scripts instead of the driver's.
class IdentifierSpelling {
public:
    // The schema's spelling of an identifier, or the name unchanged when the schema lacks it.
    static QString canonical(const QString& name);
};

} // namespace tarvix::db
