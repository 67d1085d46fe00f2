#pragma once

#include "database/Server.h"

#include <QString>
#include <optional>

namespace tarvix {

// A refused login, told apart from the other failures of a connection: the windows show
// "Utilizator sau parola este gresita" for it and the error itself for the rest.
struct LoginError {
    enum class Kind { WrongCredentials, Other };
    Kind kind = Kind::Other;
    QString code;
    QString message;
};

// The login to the common database and the firm list that it reads. Windows call these and
// show the outcome; nothing here touches the application state.
class LoginService {
public:
    // The server that the setting ServerName names.
    static db::Server serverFor(const QString& serverName);
    // The credentials of a login: operating-system authentication, or a login name and password.
    // An embedded (SQLite) server has no logins: the operating-system user is the login.
    static db::Credentials credentialsFor(const db::Server& server, bool osSecurity, const QString& user,
                                          const QString& password);

    // Why the server cannot be reached before any connection is tried: a server name that names
    // no place, or a folder server (other than "(local)") whose folder does not exist.
    static std::optional<LoginError> unreachable(const db::Server& server);

    // Opens the common database; on "(local)" and on PostgreSQL it is created when missing (see
    // InstallationData), on another folder a missing one is reported. Throws LoginError.
    static db::Database connectCommon(const db::Server& server, const db::Credentials& who, const QString& commonName);

    // The firm list in the order and columns the firm combo and the firm opening rely on:
    // 0 Nume_Firma, 1 Cod_Fiscal, 2 DataBaseName, then the address fields.
    static db::ResultSet firmList(const db::Database& common);

    // Turns a database error into a login error.
    static LoginError classify(const QString& message, const QString& code);
};

} // namespace tarvix
