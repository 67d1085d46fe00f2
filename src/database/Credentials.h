#pragma once

#include <QString>

namespace tarvix::db {

// Who logs in to a server. With operating-system authentication no password is sent:
// PostgreSQL checks the OS user over its Unix socket (peer); SQLite has no server login.
// The password is handed to the driver as a value and never written into SQL or a log.
struct Credentials {
    QString user;
    QString password;
    bool osAuthentication = false;

    static Credentials os();
    static QString osUserName();
};

} // namespace tarvix::db
