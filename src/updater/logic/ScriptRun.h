#pragma once

#include "database/Credentials.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvix::db {
class Database;
class Server;
} // namespace tarvix::db

namespace tarvix::updater {

class StagedPackage;

// What became of one script on one database.
struct ScriptOutcome {
    enum class State { Applied, Skipped, Failed, NotRun };
    QString script;        // the file name, "a.sql"
    State state = State::NotRun;
    QString serverMessage; // for Failed: what the server said
};

// One database of the run: its scripts in the order they were taken. `error` holds a failure
// before any script (the database could not be opened or brought to the program's schema).
struct DatabaseOutcome {
    QString database;
    QString error;
    QList<ScriptOutcome> scripts;
    bool failed() const;
};

struct ScriptRunReport {
    QList<DatabaseOutcome> databases;
    bool failed() const;
    // One line per failed database: which script and what the server said.
    QStringList failureLines() const;
};

// The package's folders of scripts: run on the common database, and on every firm database.
inline QString commonScriptFolder() { return QStringLiteral("Script/Comun"); }
inline QString firmScriptFolder() { return QStringLiteral("Script/DB"); }

// Runs the package's scripts in this process: every "*.sql" of Script/Comun on the common
// database, then every one of Script/DB on each firm database of Firme, both sorted by name
// (firms by their database name). A package with a script that controls the transaction at its
// top level (transactionControlRefusal) runs none: the refusal is the common database's error.
// A script's batches (scriptBatches, split at its "GO" lines) run in order. Each database is
// first brought to the program's schema.
// Each script runs with the rights of the database's owner, in a transaction of its own that
// also records it (name and SHA-256) in the database's table of applied scripts; a script
// recorded there is skipped. A failing script is rolled back and ends that database's run; the
// other databases go on. What each script did goes into `logDir`/<database>_<script>.txt.
// The login's password is written nowhere.
ScriptRunReport runPackageScripts(const StagedPackage& package, const db::Server& server, const db::Credentials& who,
                                  const QString& commonName, const QString& logDir);

// The log file of a script on a database: both names made fit for a file name.
QString scriptLogPath(const QString& logDir, const QString& database, const QString& script);

// Points the report catalogue (Reports.XML_PATH) at `folder`, with a separator at its end,
// when it is an existing folder (a file or a missing path leaves it alone); returns whether it did.
bool pointReportCatalogue(const db::Database& common, const QString& folder);

} // namespace tarvix::updater
