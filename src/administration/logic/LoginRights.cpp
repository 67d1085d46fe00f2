#include "LoginRights.h"

#include "AdminText.h"
#include "LoginName.h"

#include "database/DbError.h"
#include "database/Dialect.h"
#include "database/Server.h"
#include "database/ServerGroups.h"
#include "database/ServerRoles.h"
#include "database/TransactionGuard.h"

namespace tarvix::admin {

namespace {

void requirePostgres(const db::Database& admin)
{
    if (!admin.dialect().hasRoles())
        throw db::DbError(AdminText::noLogins());
}

} // namespace

QString LoginRights::ownerGroup(const db::Database& admin)
{
    return db::ServerGroups::owner(admin);
}

QString LoginRights::writerGroup(const db::Database& admin)
{
    return db::ServerGroups::writer(admin);
}

QString LoginRights::readerGroup(const db::Database& admin)
{
    return db::ServerGroups::reader(admin);
}

bool LoginRights::groupsExist(const db::Database& admin)
{
    if (!admin.dialect().hasRoles())
        return false;
    return db::ServerRoles::anyExists(admin, {ownerGroup(admin), writerGroup(admin), readerGroup(admin)});
}

void LoginRights::ensureGroups(const db::Database& admin)
{
    for (const QString& group : {ownerGroup(admin), writerGroup(admin), readerGroup(admin)}) {
        if (!db::ServerRoles::exists(admin, group))
            db::ServerRoles::createGroup(admin, group);
    }
}

QString LoginRights::passwordMismatch(const QString& login)
{
    return QStringLiteral("Utilizatorul %1 exista deja si parola nu corespunde.").arg(login);
}

bool LoginRights::createLogin(const db::Server& server, const db::Database& admin, const QString& login,
                              const QString& password)
{
    requirePostgres(admin);
    if (!LoginName::isValid(login))
        throw db::DbError(AdminText::invalidLoginName(login));
    if (login.compare(ownerGroup(admin), Qt::CaseInsensitive) == 0
        || login.compare(writerGroup(admin), Qt::CaseInsensitive) == 0
        || login.compare(readerGroup(admin), Qt::CaseInsensitive) == 0)
        throw db::DbError(QStringLiteral("Numele %1 este rezervat grupurilor de drepturi ale serverului.").arg(login));

    const std::optional<db::ServerRoles::Role> existing = db::ServerRoles::find(admin, login);
    if (!existing) {
        db::ServerRoles::createLogin(admin, login, password);
        return true;
    }
    if (existing->superuser || !existing->canLogin)
        throw db::DbError(QStringLiteral("Pe server exista deja rolul %1, care nu este un utilizator obisnuit: "
                                         "alegeti alt nume.").arg(login));
    // The password stays the login's own; knowing it is what allows completing its rights.
    db::Credentials who;
    who.user = login;
    who.password = password;
    try {
        server.openServer(who);
    } catch (const db::DbError&) {
        throw db::DbError(passwordMismatch(login));
    }
    return false;
}

void LoginRights::shareDatabase(const db::Database& admin, const QString& databaseName)
{
    requirePostgres(admin);
    if (!db::Server::isValidDatabaseName(databaseName))
        throw db::DbError(QStringLiteral("Numele bazei de date \"%1\" nu este valid.").arg(databaseName));
    const QString schema = db::Server::schemaName(databaseName);

    db::TransactionGuard tx(admin);
    if (!db::ServerRoles::schemaExists(admin, schema))
        throw db::DbError(QStringLiteral("Baza de date %1 nu exista pe server.").arg(databaseName));
    ensureGroups(admin);
    db::ServerRoles::narrowPublic(admin);
    const QString owner = ownerGroup(admin);
    const QString writer = writerGroup(admin);
    db::ServerRoles::giveSchema(admin, schema, owner);
    db::ServerRoles::grantSchemaRights(admin, schema, owner, writer, readerGroup(admin));

    // The owner group has no login among its members: one found there leaves it and keeps
    // full rights as a writer.
    for (const db::ServerRoles::Member& member : db::ServerRoles::membersOf(admin, owner)) {
        db::ServerRoles::revokeMembership(admin, owner, member.name);
        if (member.ordinaryLogin)
            db::ServerRoles::grantMembership(admin, writer, member.name);
    }
    tx.commit();
}

void LoginRights::grantDatabase(const db::Database& admin, const QString& databaseName, const QString& login,
                                bool fullRights)
{
    requirePostgres(admin);
    if (!LoginName::isValid(login))
        throw db::DbError(AdminText::invalidLoginName(login));
    db::TransactionGuard tx(admin);
    shareDatabase(admin, databaseName);
    // Exactly one group: the writers for full rights, the readers otherwise.
    const QString wanted = fullRights ? writerGroup(admin) : readerGroup(admin);
    for (const QString& group : {ownerGroup(admin), writerGroup(admin), readerGroup(admin)}) {
        const bool member = db::ServerRoles::isMember(admin, login, group);
        if (group == wanted && !member)
            db::ServerRoles::grantMembership(admin, group, login);
        else if (group != wanted && member)
            db::ServerRoles::revokeMembership(admin, group, login);
    }
    tx.commit();
}

} // namespace tarvix::admin
