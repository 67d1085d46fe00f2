#pragma once

#include "Database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvix::db {

// The roles of a PostgreSQL server and their rights on its Tarvix schemas, read from and
// written to the server's catalogue on an administrator's connection (a superuser). Each
// function does one step as it is asked; which login belongs to which group, and when, is
// admin::LoginRights's to decide. Role names are quoted here, passwords reach the server only
// as SCRAM verifiers. Callers make sure the server has roles (Dialect::hasRoles).
class ServerRoles {
public:
    // What the catalogue says of a role.
    struct Role {
        bool superuser = false;
        bool canLogin = false;
    };
    // A member of a group: its name and whether it is an ordinary login (may log in, is no
    // superuser).
    struct Member {
        QString name;
        bool ordinaryLogin = false;
    };

    static std::optional<Role> find(const Database& admin, const QString& role);
    static bool exists(const Database& admin, const QString& role);
    // Whether any of the roles exists.
    static bool anyExists(const Database& admin, const QStringList& roles);

    // A group: a role that cannot log in.
    static void createGroup(const Database& admin, const QString& group);
    static void createLogin(const Database& admin, const QString& login, const QString& password);
    // A login's new password, on the login's own connection.
    static void setPassword(const Database& own, const QString& login, const QString& password);

    static bool isMember(const Database& admin, const QString& login, const QString& group);
    static void grantMembership(const Database& admin, const QString& group, const QString& login);
    static void revokeMembership(const Database& admin, const QString& group, const QString& login);
    // The direct members of a group, by name.
    static QList<Member> membersOf(const Database& admin, const QString& group);

    static bool schemaExists(const Database& admin, const QString& schema);

    // What every role has on the server's database without being given it (PUBLIC), down to
    // connecting and reading the catalogue.
    static void narrowPublic(const Database& admin);
    // `owner` owns the schema and everything in it: its relations (sequences that belong to a
    // table's column follow their table) and its functions (those of an extension stay).
    static void giveSchema(const Database& admin, const QString& schema, const QString& owner);
    // The groups' rights on the schema's data, now and for objects made later: the writer
    // group reads and changes it, the reader group reads it, the owner group keeps all rights
    // on what the administrator makes there; PUBLIC has nothing.
    // The tables of a schema that record the update packages applied: only the owner writes them.
    static QStringList updateRecordTables();
    static void grantSchemaRights(const Database& admin, const QString& schema, const QString& owner,
                                  const QString& writer, const QString& reader);
};

} // namespace tarvix::db
