#include "FirmCreation.h"

#include "FirmRecordStore.h"
#include "LoginRights.h"

#include "core/KillPoint.h"
#include "database/DbError.h"
#include "database/NewDatabase.h"
#include "database/SchemaInstaller.h"
#include "database/SchemaOwner.h"
#include "session/Letterhead.h"

namespace tarvix::admin {

QString FirmCreation::serverFolder(const db::Server& server)
{
    return server.databasePlace();
}

bool FirmCreation::folderIsServer(const db::Server& server, const QString& folder)
{
    return server.isDatabasePlace(folder);
}

QString FirmCreation::databaseLocation(const db::Server& server, const FirmCreationRequest& request)
{
    return server.storedLocation(request.databaseName, request.fileName);
}

QString FirmCreation::checkRequest(const db::Server& server, const FirmCreationRequest& request)
{
    if (!db::Server::isValidDatabaseName(request.databaseName))
        return QStringLiteral("Numele bazei de date \"%1\" nu este valid: folositi doar litere, cifre si \"_\", fara "
                              "cifra la inceput (cel mult 63 de caractere).").arg(request.databaseName);
    const QString badFile = server.fileNameRefusal(request.fileName);
    if (!badFile.isEmpty())
        return badFile;
    const QString code = request.firm.value(FirmFields::fiscalCodeColumn());
    if (!Letterhead::isSafeFileStem(code))
        return QStringLiteral("Codul fiscal \"%1\" nu poate fi folosit: fara spatii la capete, fara \"..\" si fara "
                              "caracterele \\ / : * ? \" < > | (cel mult 64 de caractere).").arg(code);
    const QString tooLong = FirmRecordStore::tooLong(request.firm);
    if (!tooLong.isEmpty())
        return tooLong;
    if (!folderIsServer(server, request.folder))
        return QStringLiteral("Bazele de date ale acestui server se pastreaza in : %1" "\r\n"
                              "Acolo se creeaza si fisierul bazei de date, locul pe care il vad toate statiile. "
                              "Lasati campul DataBasePath gol sau scrieti acest loc.").arg(serverFolder(server));
    return {};
}

QString FirmCreation::checkExisting(const db::Server& server, const db::Credentials& admin,
                                    const db::Database& adminCommon, const FirmCreationRequest& request)
{
    const db::SchemaOwner common(adminCommon);
    const QString code = request.firm.value(FirmFields::fiscalCodeColumn());
    if (common.scalar(QStringLiteral("SELECT Nume_Firma FROM Firme WHERE Cod_Fiscal = ?"), {code}).isValid())
        return QStringLiteral("Exista deja firma cu codul fiscal : ") + code;
    // A database left by a creation that was cut off does not count: creation replaces it.
    if ((server.databaseExists(request.databaseName, admin) && !server.isUnfinished(request.databaseName))
        || common.scalar(QStringLiteral("SELECT 1 FROM Firme WHERE DataBaseName = ?"), {request.databaseName}).isValid())
        return QStringLiteral("Exista baza de date cu numele : ") + request.databaseName;
    const QString fileTaken = QStringLiteral("Exista deja fisierul bazei de date : ") + databaseLocation(server, request);
    if (server.placeTaken(request.databaseName, request.fileName, admin))
        return fileTaken;
    // A firm whose file went missing still owns it: a new database there would open as that firm.
    const db::ResultSet firms = common.query(QStringLiteral("SELECT DataBaseName, DataBaseFile FROM Firme"));
    for (int i = 0; i < firms.rowCount(); ++i) {
        if (server.sharePlace(request.databaseName, request.fileName, firms.value(i, 0).toString(),
                              firms.value(i, 1).toString()))
            return fileTaken;
    }
    return {};
}

namespace {

void build(const db::Server& server, const db::Credentials& admin, const db::Database& adminCommon,
           const FirmCreationRequest& request)
{
    db::NewDatabase created(server, request.databaseName, admin, adminCommon.databaseName(), request.fileName);
    KillPoint::reach("firm-database-begun");
    const db::Database& firm = created.connection();
    // Logins made earlier reach the new firm through their groups, as they reach the others;
    // the group owns the schema before anything is made in it, so the installation runs with
    // the group's rights and what it makes is the group's.
    if (LoginRights::groupsExist(firm))
        LoginRights::shareDatabase(firm, request.databaseName);
    db::SchemaInstaller::upgrade(firm, db::SchemaKind::Firm);
    KillPoint::reach("firm-schema-installed");
    created.publish(adminCommon, [&](const db::Database& common) {
        FirmRecordStore::insert(common, request.firm, request.databaseName,
                                FirmCreation::databaseLocation(server, request));
    });
}

} // namespace

void FirmCreation::create(const db::Server& server, const db::Credentials& admin, const db::Database& adminCommon,
                          const FirmCreationRequest& request)
{
    try {
        build(server, admin, adminCommon, request);
    } catch (const db::DbError& e) {
        // Another workstation that made the same firm or name at the same moment won the race
        // (the server's unique keys refused this one): the refusal the checks made before the
        // creation give now, in words, rather than the server's.
        QString taken;
        try {
            taken = checkExisting(server, admin, adminCommon, request);
        } catch (const db::DbError&) {
        }
        if (taken.isEmpty())
            throw;
        throw db::DbError(taken, e.nativeCode());
    }
}

} // namespace tarvix::admin
