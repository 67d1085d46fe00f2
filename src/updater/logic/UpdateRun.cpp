/*
 * Carries out one update from the package check to the last local file. runUpdate stages the
 * package, settles a stopped local part, refuses a package older than what is installed, runs the
 * server part and only then replaces local files. That order keeps the program from getting ahead
 * of databases whose scripts failed. The server's version record is written after a run without
 * failures and feeds the age check of later runs.
 */
#include "UpdateRun.h"

#include "PackageVerification.h"
#include "VersionCompare.h"

#include "database/DbError.h"
#include "database/EngineDialect.h"
#include "database/SchemaOwner.h"
#include "database/Server.h"
#include "database/TransactionGuard.h"

#include "core/FileHelpers.h"

#include <QDir>
#include <optional>

namespace tarvix::updater {

namespace {

// The package is applied whole on the server: its version is recorded there, never lowered.
void recordServerPackageVersion(const db::Database& common, const QString& version)
{
    // The comparison, the delete and the insert share one transaction, so a failed insert brings
    // the old record back. A package of the recorded version commits without a change.
    db::TransactionGuard tx(common);
    const db::SchemaOwner owner(common);
    if (compareVersions(version, serverPackageVersion(common)) == 1) {
        owner.exec(QStringLiteral("DELETE FROM Actualizari_Versiune"));
        owner.exec(QStringLiteral("INSERT INTO Actualizari_Versiune (Cheie, Versiune_Pachet) VALUES (1, ?)"), {version});
    }
    tx.commit();
}

} // namespace

QString serverPackageVersion(const db::Database& common)
{
    // A server whose common database predates the record has none.
    if (!common.engineDialect().tablesOf(common).contains(QStringLiteral("Actualizari_Versiune"), Qt::CaseInsensitive))
        return {};
    // The record is the single row with key 1. An empty table gives the same empty text as a
    // missing one.
    const QVariant v = common.scalar(QStringLiteral("SELECT Versiune_Pachet FROM Actualizari_Versiune WHERE Cheie = 1"));
    return v.isNull() ? QString() : v.toString();
}

UpdateResult runUpdate(const UpdateRequest& request)
{
    UpdateResult result;
    // Held for the whole run, since the staging folder goes with the last copy of this object and
    // the scripts and local files are read from it.
    std::optional<StagedPackage> staged;
    try {
        staged = verifyAndStage(request.packageDir, request.publicKey);
    } catch (const PackageError& e) {
        result.refusal = e.message();
        return result;
    }
    // A stopped local part is finished first: its version then counts below.
    try {
        finishStoppedLocalUpdate(request.dataDir);
    } catch (const FileError& e) {
        result.refusal = e.message();
        return result;
    }
    // Becomes the highest of up to three versions. With report files at 3.1, the program at 3.2
    // and the server at 3.0 it ends as 3.2, so a 3.1 package is refused.
    QString installed = readInstalledFilesVersion(request.dataDir);
    if (!request.installDir.isEmpty())
        installed = newerVersion(installed, installedProgramVersion(QDir(request.installDir).filePath(programFileName())));
    if (request.server) {
        try {
            installed = newerVersion(installed, serverPackageVersion(request.server->openCommon(request.who, request.commonName)));
        } catch (const db::DbError&) {
            // A common database that cannot be read fails the server part below, with its message.
        }
    }
    // An equal version passes, which lets a failed run be repeated with the same package: scripts
    // already recorded are then skipped.
    if (compareVersions(staged->version(), installed) == -1) {
        result.refusal = QStringLiteral("Pachetul are versiunea %1, mai veche decat versiunea instalata %2: "
                                        "nu a fost aplicat si nu s-a schimbat nimic.")
                             .arg(staged->version(), installed);
        return result;
    }
    if (request.server) {
        result.serverRan = true;
        result.scripts = runPackageScripts(*staged, *request.server, request.who, request.commonName, request.logDir);
        // An empty error means the common database opened and the firms were listed. The catalogue
        // is set even when a script failed.
        if (!result.scripts.databases.isEmpty() && result.scripts.databases.first().error.isEmpty()) {
            try {
                result.catalogueSet = pointReportCatalogue(request.server->openCommon(request.who, request.commonName),
                                                           request.reportFolder);
            } catch (const db::DbError&) {
                // Does not fail the run; only catalogueSet tells of it.
                result.catalogueSet = false;
            }
        }
        // Databases that succeeded keep their changes, but the server's version is not recorded
        // and the local files stay as they are.
        if (result.scripts.failed()) {
            result.localHeldBack = true;
            return result;
        }
        try {
            recordServerPackageVersion(request.server->openCommon(request.who, request.commonName), staged->version());
        } catch (const db::DbError& e) {
            // runPackageScripts adds at least one database on each path, so first() is valid.
            // Setting its error makes the report count as failed.
            result.scripts.databases.first().error = QStringLiteral("Versiunea pachetului nu a putut fi inregistrata: %1").arg(e.message());
            result.localHeldBack = true;
            return result;
        }
    }
    // Reached without a server, or after a server part that succeeded and was recorded. A failure
    // here does not undo the server part.
    const LocalPartResult local = replaceLocalFiles(*staged, request.installDir, request.dataDir, request.now);
    result.program = local.program;
    result.filesReplaced = local.filesReplaced;
    result.localFailure = local.failure;
    return result;
}

} // namespace tarvix::updater
