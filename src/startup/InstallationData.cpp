#include "InstallationData.h"

#include "core/AppPaths.h"
#include "database/DbError.h"
#include "database/SchemaInstaller.h"
#include "database/TransactionGuard.h"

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
    for (const char* folder : {"Logo", "ListOrder", "Layout", "Registry", "ReportDefinition", "Rapoarte", "Imagini",
                               "HS", "DVV"})
        QDir().mkpath(AppPaths::systemPath(QString::fromLatin1(folder)));
}

db::Database InstallationData::prepareCommonDatabase(const db::Server& server, const db::Credentials& who,
                                                     const QString& commonName)
{
    if (!server.databaseExists(commonName, who)) {
        if (!mayCreateCommon(server))
            throw db::DbError(QStringLiteral("Baza de date %1 nu exista pe serverul %2")
                                  .arg(commonName, server.location().toServerName()));
        server.createDatabase(commonName, who);
        try {
            db::Database common = server.openCommon(who, commonName);
            db::SchemaInstaller::upgrade(common, db::SchemaKind::Common);
            if (server.location().embedded)
                createSampleFirm(server, who, common);
        } catch (const db::DbError&) {
            try {
                if (server.databaseExists(sampleFirmDatabase(), who))
                    server.dropDatabase(sampleFirmDatabase(), who);
                server.dropDatabase(commonName, who);
            } catch (const db::DbError&) {
            }
            throw;
        }
    }
    db::Database common = server.openCommon(who, commonName);
    db::SchemaInstaller::upgrade(common, db::SchemaKind::Common);
    return common;
}

bool InstallationData::mayCreateCommon(const db::Server& server)
{
    return server.engine() == db::Engine::Postgres || server.location().embedded;
}

db::Database InstallationData::openFirmDatabase(const db::Server& server, const db::Credentials& who,
                                                const QString& firmName, const QString& commonName)
{
    db::Database firm = server.openFirm(firmName, who, commonName);
    db::SchemaInstaller::upgrade(firm, db::SchemaKind::Firm);
    return firm;
}

void InstallationData::createSampleFirm(const db::Server& server, const db::Credentials& who,
                                        const db::Database& common)
{
    const QString name = sampleFirmDatabase();
    if (!server.databaseExists(name, who)) {
        server.createDatabase(name, who);
        db::Database firm = server.openFirm(name, who, common.databaseName());
        db::SchemaInstaller::upgrade(firm, db::SchemaKind::Firm);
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
