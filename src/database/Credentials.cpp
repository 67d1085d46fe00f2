/*
 * Finds the operating-system login name, from the environment first and the Unix account database
 * last, and wraps it in credentials without a password.
 */
#include "Credentials.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace tarvix::db {

Credentials Credentials::os()
{
    Credentials c;
    c.user = osUserName();
    c.osAuthentication = true;
    return c;
}

QString Credentials::osUserName()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("USERNAME");
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
#ifdef Q_OS_UNIX
    // Reached only when all three variables are unset or empty.
    if (name.isEmpty()) {
        if (const passwd* pw = getpwuid(geteuid()))
            name = QString::fromLocal8Bit(pw->pw_name);
    }
#endif
    return name;
}

} // namespace tarvix::db
