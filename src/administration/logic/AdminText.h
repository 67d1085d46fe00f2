#pragma once

#include <QString>

namespace tarvix::db {
class DbError;
}

namespace tarvix::admin {

// Texts the administration windows and commands share.
struct AdminText {
    static QString crlf() { return QStringLiteral("\r\n"); }
    // "<prefix><error number>\r\n<description>", the error report of the commands.
    static QString error(const QString& prefix, const db::DbError& e);
    static QString error(const QString& prefix, const QString& number, const QString& description);
    // The embedded server has no logins of its own.
    static QString noLogins();
    // A command that writes, refused to a login that may only read.
    static QString readOnlyRefused();
    // A command on the current firm while no firm is open.
    static QString noFirmOpen();
    static QString invalidLoginName(const QString& name);
};

} // namespace tarvix::admin
