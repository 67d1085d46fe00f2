#pragma once

#include "database/Server.h"

namespace tarvix::admin {

// Changes a login's password on a PostgreSQL server: a connection opened with the login and
// its old password proves the old password, then the login changes its own password on it.
class PasswordChange {
public:
    // Throws db::DbError: invalid login name, wrong old password, a server refusal. The
    // embedded server has no logins: it throws with that explanation.
    static void change(const db::Server& server, const QString& login, const QString& oldPassword,
                       const QString& newPassword);
};

} // namespace tarvix::admin
