#include "FirmSession.h"

#include "core/FileHelpers.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/SchemaOwner.h"
#include "database/ServerGroups.h"
#include "session/AppState.h"
#include "session/InstallationData.h"
#include "session/Letterhead.h"

namespace tarvix {

FirmSession FirmSession::open(const FirmSessionRequest& request)
{
    FirmSession session;
    session.common = request.common;
    session.firmDatabase = request.firmDatabase;
    session.loginUserName = request.loginUserName;
    session.loginPassword = request.loginPassword;
    session.osSecurity = request.who.osAuthentication;
    session.serverName = request.server.location().toServerName();
    try {
        // Read with the owner's rights: a login of the owner group may have made Firme a view
        // or put code on it, which must not run with a more powerful login's rights.
        const db::SchemaOwner owner(request.common);
        session.firmRow = owner.query(
            QStringLiteral("SELECT Nume_Firma, Cod_Fiscal, DataBaseName, DataBaseFile, Adresa_Firma, Oras_Firma, "
                           "CodPostal_Firma, Tara_Firma, Tel_Firma, Fax_Firma, Reg_No_Firma, Cod_Declarant, "
                           "Nume_Declarant, Nume_1, Functie_1, Nume_2, Functie_2, Bank_Firma, Accont_No_Firma, Antet "
                           "FROM Firme WHERE Cod_Fiscal = ?"),
            {request.fiscalCode});
        if (session.firmRow.isEmpty())
            throw db::DbError(QStringLiteral("Firma cu codul fiscal %1 nu mai exista in lista firmelor.").arg(request.fiscalCode));
        session.firmDatabaseFile = session.firmRow.value(0, QStringLiteral("DataBaseFile")).toString();
        session.firm = InstallationData::openFirmDatabase(request.server, request.who, request.firmDatabase,
                                                          request.commonName, session.firmDatabaseFile);
        const QVariant picture = session.firmRow.value(0, QStringLiteral("Antet"));
        const QString code = session.firmRow.value(0, QStringLiteral("Cod_Fiscal")).toString();
        if (!db::DbValue::isNull(picture)) {
            // A code written by another program may hold a path separator: the firm opens all
            // the same, without its letterhead file.
            session.hasLetterhead = Letterhead::isSafeFileStem(code);
            if (session.hasLetterhead)
                Letterhead::write(code, owner.bytesOf(picture));
            else
                session.note = QStringLiteral("Antetul firmei nu a fost scris ca fisier: codul fiscal \"%1\" nu poate "
                                              "numi un fisier.").arg(code);
        }
        disableConsumptionTrigger(session.firm);
        // Past the schema steps, a superuser works on with a full login's rights.
        db::ServerGroups::workAsWriter(session.firm);
        db::ServerGroups::workAsWriter(session.common);
    } catch (const db::DbError& e) {
        throw LoginService::classify(e.message(), e.nativeCode());
    } catch (const FileError& e) {
        throw LoginError{LoginError::Kind::Other, QString(), e.message()};
    }
    return session;
}

void FirmSession::commit(AppState& state) const
{
    state.CommonConnection = common;
    state.FirmConnection = firm;
    state.FirmDatabaseName = firmDatabase;
    state.FirmDatabaseFile = firmDatabaseFile;
    state.LoginUserName = loginUserName;
    state.SessionOsSecurity = osSecurity;
    if (!loginPassword.isEmpty())
        state.LoginPassword = loginPassword;
    // Descriptions only: the password never goes into them.
    state.CommonConnectionString = serverName + QStringLiteral(" / ") + common.databaseName();
    state.CommonShapeConnectionString = state.CommonConnectionString;
    state.FirmConnectionString = serverName + QStringLiteral(" / ") + firmDatabase;
    state.applyFirmRow(firmRow);
    state.CurrentFirmHasLetterhead = hasLetterhead;
}

void FirmSession::disableConsumptionTrigger(const db::Database& firm)
{
    // The consumption rows and their trigger come with the delivery closing; until the firm
    // schema has them there is nothing to switch off.
    Q_UNUSED(firm)
}

} // namespace tarvix
