#pragma once

#include <QString>

namespace tarvix::admin {

// Login names become server role names: letters, digits and "_", not beginning with a digit,
// at most 63 characters, and not in the server's reserved "pg_" range. They are quoted as
// identifiers all the same, so the case typed is the case kept.
class LoginName {
public:
    static bool isValid(const QString& name);
};

} // namespace tarvix::admin
