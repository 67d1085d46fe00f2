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
    bool filesReplaced = false; // report definitions and layouts put in
    QString localFailure;       // why the local part put nothing in, or empty
    // A script failed on a database (or a database could not be reached): the local part did
    // not run, so the installation keeps the program, definitions and layouts it had.
    bool localHeldBack = false;
};

// The version of the last package applied whole on the server, kept in the common database;
// empty when none was.
QString serverPackageVersion(const db::Database& common);

// One update: checks and stages the package (a refusal changes nothing), refuses a package older
// than the installation (the version the server recorded, the installed program's and the data
// folder's: whichever files are missing, one of them remembers), runs the server part
// when a server is given (the scripts, then the report catalogue), then the local part (the
// program step, the report definitions and grid layouts into the data folder). The local part
// runs only when every script of the package ran, or was recorded before, on every database of
// the server, which then records the package's version: a program newer than its databases
// never starts. The same package run again goes
// on from the first script that is not recorded.
UpdateResult runUpdate(const UpdateRequest& request);

} // namespace tarvix::updater
