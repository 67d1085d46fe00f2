#include "InstallationData.h"

#include "core/AppPaths.h"
#include "core/KillPoint.h"
#include "database/DbError.h"
#include "database/Dialect.h"
#include "database/SchemaInstaller.h"
#include "database/TransactionGuard.h"
#include "session/MachineInfo.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace tarvix {

QString InstallationData::shippedDataFolder()
{
    return QDir(AppPaths::programFolder()).filePath(QStringLiteral("data"));
}

void InstallationData::copyShippedData(const QString& from)
{
    const QDir source(from);
    if (!source.exists())
        return;
    const QDir target(AppPaths::dataFolder());
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = source.relativeFilePath(file);
        const QString destination = target.filePath(relative);
        if (QFileInfo::exists(destination))
            continue;
        QDir().mkpath(QFileInfo(destination).absolutePath());
        QFile::copy(file, destination);
    }
}

void InstallationData::ensureStandardFolders()
{
    for (const char* folder : {"Logo", "ListOrder", "Layout", "Registry", "Default", "ReportDefinition", "Rapoarte",
                               "Imagini", "HS", "DVV", "FacturiExport/Modele", "FacturiExport/Modele/Standard", "FacturiExport/DecOrigine"})
        QDir().mkpath(AppPaths::systemPath(QString::fromLatin1(folder)));
}

db::Database InstallationData::prepareCommonDatabase(const db::Server& server, const db::Credentials& who,
                                                     const QString& commonName)
{
    // Each step below finds what an earlier, interrupted start made and completes it: a start
    // killed at any point leaves nothing that the next one cannot finish. Creations of firms
    // killed on any workstation leave temporary files, removed here when none is running.
    server.removeLeftovers();
    if (!server.databaseExists(commonName, who)) {
        if (!mayCreateCommon(server))
            throw db::DbError(QStringLiteral("Baza de date %1 nu exista pe serverul %2")
                                  .arg(commonName, server.location().toServerName()));
        server.createDatabase(commonName, who);
        KillPoint::reach("install-common-created");
    }
    db::Database common;
    try {
        // An empty file (a start killed as it made it) holds no data: SQLite reads it as an
        // empty database, and the schema steps fill it like a new one.
        common = server.openCommon(who, commonName);
        db::SchemaInstaller::upgrade(common, db::SchemaKind::Common);
    } catch (const db::DbError& e) {
        if (!server.isDamageError(e))
            throw;
        throw db::DbError(QStringLiteral("Baza de date %1 de pe serverul %2 este deteriorata si nu poate fi folosita "
                                         "(%3). Refaceti-o dintr-o copie de siguranta.")
                              .arg(commonName, server.location().toServerName(), e.message()),
                          e.nativeCode());
    }
    KillPoint::reach("install-common-schema");
    ensureFirm(server, who, common);
    return common;
}

void InstallationData::ensureFirm(const db::Server& server, const db::Credentials& who, const db::Database& common)
{
    if (common.scalar(QStringLiteral("SELECT 1 FROM Firme LIMIT 1")).isValid())
        return;
    if (!server.mayCreateDatabases(who)) {
        const QString user = who.user.isEmpty() ? MachineInfo::CurrentUserName() : who.user;
        throw db::DbError(QStringLiteral("Pe serverul %1 nu exista nicio firma, iar utilizatorul %2 nu are dreptul sa "
                                         "creeze baze de date. Cereti administratorului serverului sa creeze o firma.")
                              .arg(server.location().toServerName(), user));
    }
    createSampleFirm(server, who, common);
}

bool InstallationData::mayCreateCommon(const db::Server& server)
{
    return server.dialect().hasRoles() || server.location().embedded;
}

db::Database InstallationData::openFirmDatabase(const db::Server& server, const db::Credentials& who,
                                                const QString& firmName, const QString& commonName,
                                                const QString& storedFile)
{
    db::Database firm = server.openFirm(firmName, who, commonName, storedFile);
    db::SchemaInstaller::upgrade(firm, db::SchemaKind::Firm);
    return firm;
}

void InstallationData::createSampleFirm(const db::Server& server, const db::Credentials& who,
                                        const db::Database& common)
{
    const QString name = sampleFirmDatabase();
    if (!server.databaseExists(name, who)) {
        server.createDatabase(name, who);
        KillPoint::reach("install-sample-created");
    }
    {
        // A database left by an interrupted start gets the schema steps it lacks.
        db::Database firm = server.openFirm(name, who, common.databaseName());
        db::SchemaInstaller::upgrade(firm, db::SchemaKind::Firm);
        KillPoint::reach("install-sample-schema");
    }
    db::TransactionGuard tx(common);
    if (!common.scalar(QStringLiteral("SELECT 1 FROM Firme WHERE Cod_Fiscal = ?"), {sampleFirmFiscalCode()}).isValid()) {
        common.exec(QStringLiteral("INSERT INTO Firme (Cod_Fiscal, Nume_Firma, Adresa_Firma, Oras_Firma, Tara_Firma, "
                                   "DataBaseName, MultiFirma, Functie_1, Observatii) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?)"),
                    {sampleFirmFiscalCode(), QStringLiteral("FIRMA EXEMPLU SRL"), QStringLiteral("Str. Exemplului nr. 1"),
                     QStringLiteral("Bucuresti"), QStringLiteral("Romania"), name, QStringLiteral("Director"),
                     QStringLiteral("Firma de exemplu; poate fi stearsa")});
    }
    tx.commit();
}

} // namespace tarvix
