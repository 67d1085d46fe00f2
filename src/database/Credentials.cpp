#include "Credentials.h"

#include <QtGlobal>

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
    return name;
}

} // namespace tarvix::db
