#pragma once

#include "database/Database.h"

#include <QList>
#include <QString>

namespace tarvix::admin {

// One database that a new login could not be given access to, with the reason.
struct DatabaseGrantFailure {
    QString databaseName;
    QString firmName;
    QString reason;
};

// Creating a login with its rights on the common database and on the database of every firm
// in Firme (LoginRights), each database on its own: a database that fails is reported and the
// others are still granted.
class LoginCreation {
public:
    // The firm list of the window: Nume_Firma, DataBaseName of every row of Firme.
    static db::ResultSet firmList(const db::Database& adminCommon);

    // Creates the login (throws db::DbError when that fails: nothing else is done), then grants
    // each database and returns the ones that failed. A run again with the same login completes
    // the grants.
    static QList<DatabaseGrantFailure> run(const db::Database& adminCommon, const db::ResultSet& firms,
                                           const QString& login, const QString& password, bool fullRights);

    // The report of a run that left databases without access.
    static QString failureReport(const QList<DatabaseGrantFailure>& failures);
};

} // namespace tarvix::admin
