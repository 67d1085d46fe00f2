#include "LoginService.h"

#include "database/Dialect.h"
#include "database/SchemaOwner.h"

#include "core/AppPaths.h"
#include "database/DbError.h"
#include "session/InstallationData.h"

#include <QFileInfo>

namespace tarvix {

db::Server LoginService::serverFor(const QString& serverName)
{
    return db::Server(db::ServerLocation::parse(serverName, AppPaths::dataFolder()));
}

db::Credentials LoginService::credentialsFor(const db::Server& server, bool osSecurity, const QString& user,
                                             const QString& password)
{
    if (osSecurity || !server.dialect().hasRoles())
        return db::Credentials::os();
    db::Credentials c;
    c.user = user;
    c.password = password;
    return c;
}

LoginError LoginService::classify(const QString& message, const QString& code)
{
    LoginError e;
    e.code = code;
    e.message = message;
    // 28P01 invalid password, 28000 invalid authorization; libpq reports a refused login at
    // connection time with its text only.
    const bool refused = code == QLatin1String("28P01") || code == QLatin1String("28000")
                         || message.contains(QLatin1String("password authentication failed"), Qt::CaseInsensitive)
                         || message.contains(QLatin1String("no password supplied"), Qt::CaseInsensitive)
                         || message.contains(QLatin1String("Peer authentication failed"), Qt::CaseInsensitive)
                         || (message.contains(QLatin1String("role \"")) && message.contains(QLatin1String("does not exist")));
    e.kind = refused ? LoginError::Kind::WrongCredentials : LoginError::Kind::Other;
    return e;
}

std::optional<LoginError> LoginService::unreachable(const db::Server& server)
{
    const db::ServerLocation& loc = server.location();
    // The embedded server's folder is made at its first login; any other folder must be there.
    const bool reachable = loc.isValid()
                           && (!server.dialect().databasesAreFiles() || loc.embedded || QFileInfo(loc.folder).isDir());
    if (reachable)
        return std::nullopt;
    LoginError e;
    e.message = QStringLiteral("Serverul %1 nu poate fi accesat.").arg(loc.toServerName());
    if (server.dialect().databasesAreFiles())
        e.message += QStringLiteral(" Numele serverului este (local) sau calea completa a unui folder existent.");
    return e;
}

db::Database LoginService::connectCommon(const db::Server& server, const db::Credentials& who, const QString& commonName)
{
    if (const auto refused = unreachable(server))
        throw *refused;
    try {
        return InstallationData::prepareCommonDatabase(server, who, commonName);
    } catch (const db::DbError& e) {
        throw classify(e.message(), e.nativeCode());
    }
}

db::ResultSet LoginService::firmList(const db::Database& common)
{
    // Read with the owner's rights (see FirmSession::open).
    return db::SchemaOwner(common).query(QStringLiteral(
        "SELECT Nume_Firma, Cod_Fiscal, DataBaseName, Adresa_Firma, Oras_Firma, CodPostal_Firma, Tara_Firma, "
        "Tel_Firma, Fax_Firma, Reg_No_Firma FROM Firme ORDER BY Nume_Firma"));
}

} // namespace tarvix
