#include "PasswordChange.h"

#include "AdminText.h"
#include "LoginName.h"
#include "database/ScramVerifier.h"

#include "database/DbError.h"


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
    const db::Database own = server.openServer(who);
    own.exec(QStringLiteral("ALTER ROLE %1 PASSWORD %2")
                 .arg(own.dialect().quoteIdentifier(login), db::ScramVerifier::sqlLiteral(newPassword)));
}

} // namespace tarvix::admin
