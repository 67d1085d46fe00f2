#include "PasswordChange.h"

#include "AdminText.h"
#include "LoginName.h"

#include "database/DbError.h"
#include "database/Dialect.h"
#include "database/ServerRoles.h"


namespace tarvix::admin {

void PasswordChange::change(const db::Server& server, const QString& login, const QString& oldPassword,
                            const QString& newPassword)
{
    if (!server.dialect().hasRoles())
        throw db::DbError(AdminText::noLogins());
    if (!LoginName::isValid(login))
        throw db::DbError(AdminText::invalidLoginName(login));
    db::Credentials who;
    who.user = login;
    who.password = oldPassword;
    // Logging in as the login proves the old password; the change needs no Tarvix database.
    db::ServerRoles::setPassword(server.openServer(who), login, newPassword);
}

} // namespace tarvix::admin
