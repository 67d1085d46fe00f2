#pragma once

#include "ProgramReplacement.h"
#include "ScriptRun.h"

#include "database/Credentials.h"

#include <QDateTime>
#include <QString>

namespace tarvix::db {
class Server;
}

namespace tarvix::updater {

// What one update run is given.
struct UpdateRequest {
    QString packageDir;
    QByteArray publicKey;                // the release key the package must be signed with
    const db::Server* server = nullptr;  // none: the local part only
    db::Credentials who;
    QString commonName;
    QString reportFolder;                // what Reports.XML_PATH is set to when it is a folder
    QString installDir;                  // the folder of the installed programs
    QString dataDir;                     // the data folder: System/ReportDefinition, System/Layout
    QString logDir;                      // the scripts' logs
    QDateTime now = QDateTime::currentDateTime();
};

struct UpdateResult {
    QString refusal;          // the package failed its checks: nothing was changed
    bool serverRan = false;
    ScriptRunReport scripts;
    bool catalogueSet = false;
    ProgramStepResult program;
    QStringList copyFailures; // report definitions and layouts that could not be copied
};

// One update: checks and stages the package (a refusal changes nothing), runs the server part
// when a server is given (the scripts, then the report catalogue), then the local part (the
// program step, the report definitions and grid layouts into the data folder).
UpdateResult runUpdate(const UpdateRequest& request);

} // namespace tarvix::updater
