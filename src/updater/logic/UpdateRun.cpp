#include "UpdateRun.h"

#include "PackageVerification.h"

#include "database/DbError.h"
#include "database/Server.h"

#include <QDir>
#include <optional>

namespace tarvix::updater {

UpdateResult runUpdate(const UpdateRequest& request)
{
    UpdateResult result;
    std::optional<StagedPackage> staged;
    try {
        staged = verifyAndStage(request.packageDir, request.publicKey);
    } catch (const PackageError& e) {
        result.refusal = e.message();
        return result;
    }
    if (request.server) {
        result.serverRan = true;
        result.scripts = runPackageScripts(*staged, *request.server, request.who, request.commonName, request.logDir);
        if (!result.scripts.databases.isEmpty() && result.scripts.databases.first().error.isEmpty()) {
            try {
                result.catalogueSet = pointReportCatalogue(request.server->openCommon(request.who, request.commonName),
                                                           request.reportFolder);
            } catch (const db::DbError&) {
                result.catalogueSet = false;
            }
        }
        if (result.scripts.failed()) {
            result.localHeldBack = true;
            return result;
        }
    }
    result.program = replaceProgram(*staged, request.installDir, request.now);
    const QDir data(request.dataDir);
    result.copyFailures << copyPackageFolder(*staged, QStringLiteral("ReportDefinition"),
                                             data.filePath(QStringLiteral("System/ReportDefinition")))
                        << copyPackageFolder(*staged, QStringLiteral("Layout"), data.filePath(QStringLiteral("System/Layout")));
    return result;
}

} // namespace tarvix::updater
