#pragma once

#include "database/Database.h"
#include "database/Server.h"

#include <QList>
#include <QString>

namespace tarvix::admin {

// One database that a new login could not be given access to, with the reason.
struct DatabaseGrantFailure {
    QString databaseName;
    QString firmName;
    QString reason;
};

// What a run did: whether the login was new, and the databases it could not be given.
struct LoginCreationResult {
    bool created = true;
    QList<DatabaseGrantFailure> failures;
};

// Creating a login with its rights on the common database and on the database of every firm
// in Firme (LoginRights), each database on its own: a database that fails is reported and the
// others are still granted.
class LoginCreation {
public:
    // The firm list of the window: Nume_Firma, DataBaseName of every row of Firme.
    static db::ResultSet firmList(const db::Database& adminCommon);

    // Creates the login (throws db::DbError when that fails: nothing else is done), then grants
    // each database and tells which ones failed. A run again with the same login and its own
    // password completes the grants; with another password it is refused before anything
    // changes.
    static LoginCreationResult run(const db::Server& server, const db::Database& adminCommon,
                                   const db::ResultSet& firms, const QString& login, const QString& password,
                                   bool fullRights);

    // The message of a run that ended without an error.
    static QString report(const LoginCreationResult& result);
};

} // namespace tarvix::admin
