/*
 * Runs a package's scripts on the common database and then on each firm database, and reports what
 * happened to each script. runPackageScripts first checks the whole package for transaction
 * control, then hands each database to runOn, which opens it, upgrades its schema and calls
 * runScripts. Script failures are caught inside runScripts and failures around them in runOn, so
 * one firm's trouble does not stop the next. The common database must open and yield the list of
 * firms before a firm is touched.
 */
#include "ScriptRun.h"

#include "PackageVerification.h"
#include "ScriptBatches.h"

#include "core/FileHelpers.h"
#include "database/DbError.h"
#include "database/ResultSet.h"
#include "database/SchemaInstaller.h"
#include "database/SchemaOwner.h"
#include "database/Server.h"
#include "database/TransactionGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace tarvix::updater {

namespace {

QString fileName(const QString& manifestPath)
{
    // Without a slash lastIndexOf gives -1, so mid(0) returns the whole path.
    return manifestPath.mid(manifestPath.lastIndexOf(QLatin1Char('/')) + 1);
}

QString serverSaid(const db::DbError& e)
{
    return e.nativeCode().isEmpty() ? e.message() : QStringLiteral("%1 [%2]").arg(e.message(), e.nativeCode());
}

void writeLog(const QString& path, const QStringList& lines)
{
    QFile f(path);
    // A log that cannot be opened is passed over: the outcome in the report does not depend on it.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
}

// The text of a staged script.
QString scriptText(const StagedPackage& package, const QString& path)
{
    // A file that cannot be read is raised as a DbError so that the callers' handlers treat it
    // like any other failure of that script.
    QFile f(package.stagedFile(path));
    if (!f.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("Scriptul nu poate fi citit."));
    return QString::fromUtf8(f.readAll());
}

// Why the package's scripts may not run, or the empty text: a script that controls the
// transaction at its top level, named by its path and line.
QString packageRefusal(const StagedPackage& package)
{
    // Both folders are read through before a database is opened, so a bad firm script also keeps
    // the common scripts from running.
    for (const QString& folder : {commonScriptFolder(), firmScriptFolder()}) {
        for (const QString& path : package.scripts(folder)) {
            QString refusal;
            try {
                refusal = transactionControlRefusal(scriptText(package, path));
            } catch (const db::DbError& e) {
                refusal = e.message();
            }
            if (!refusal.isEmpty())
                return QStringLiteral("%1, %2. Nu s-a rulat niciun script al pachetului.").arg(path, refusal);
        }
    }
    return {};
}

// Why a row of Firme may not take the firm scripts, or the empty text: its database name is the
// common database's or one of the server's own schemas, never a firm's.
QString notAFirmDatabase(const QString& name, const QString& commonName)
{
    // Blanks around the name and letter case do not count: " COMUN " is the same as "Comun".
    // Without this test a row of Firme naming the common database would get the firm scripts run
    // on it.
    if (name.trimmed().toCaseFolded() == commonName.trimmed().toCaseFolded() || db::Server::isServerOwnName(name))
        return QStringLiteral("%1 nu este baza de date a unei firme: scripturile firmelor nu au fost rulate aici.")
            .arg(name);
    return {};
}

// Runs the scripts of `folder` on one database, in order, until one fails.
void runScripts(const StagedPackage& package, const db::Database& db, db::SchemaKind kind, const QString& folder,
                const QString& logDir, DatabaseOutcome& outcome)
{
    // A table name cannot be bound as a parameter, so it is put into the SQL text; it is one of
    // these two literals. Values go in through placeholders.
    const QString table = kind == db::SchemaKind::Common ? QStringLiteral("Actualizari_Scripturi_Comun")
                                                         : QStringLiteral("Actualizari_Scripturi");
    const db::SchemaOwner owner(db);
    // After a failure the loop goes on without running anything, so the later scripts still appear
    // in the report as NotRun and get a log.
    bool stopped = false;
    for (const QString& path : package.scripts(folder)) {
        ScriptOutcome s;
        s.script = fileName(path);
        // The path comes from the package's own list of manifest files, so find has an entry for
        // it.
        const QByteArray sha = package.manifest().find(path)->sha256;
        QStringList log{QStringLiteral("Baza de date: %1").arg(outcome.database), QStringLiteral("Script: %1").arg(s.script),
                        QStringLiteral("SHA-256: %1").arg(QString::fromLatin1(sha)),
                        QStringLiteral("Pachet: %1").arg(package.version())};
        if (stopped) {
            log << QStringLiteral("Nerulat: un script anterior a esuat pe aceasta baza de date.");
        } else {
            try {
                // The name alone decides. A script whose text changed under the same name is still
                // skipped, and its log then shows two different SHA-256 values.
                const QVariant applied = owner.scalar(
                    QStringLiteral("SELECT SHA256 FROM %1 WHERE Nume_Script = ?").arg(table), {s.script});
                if (!applied.isNull()) {
                    s.state = ScriptOutcome::State::Skipped;
                    log << QStringLiteral("Omis: aplicat anterior (SHA-256 %1).").arg(applied.toString());
                } else {
                    // The text is read and split before the transaction opens, so an unreadable
                    // file fails without one.
                    const QList<ScriptBatch> batches = scriptBatches(scriptText(package, path));
                    // An exception before commit leaves this scope and the guard rolls back. The
                    // transaction spans all batches and their repeats: if the third run of a "GO
                    // 3" batch fails, the first two are undone as well.
                    db::TransactionGuard tx(db);
                    for (const ScriptBatch& batch : batches)
                        for (int run = 0; run < batch.repeat; ++run)
                            owner.execScript(batch.text);
                    // Recorded inside the same transaction. Recorded after the commit, a stop in
                    // between would leave the script applied but unknown, and the next run would
                    // apply it again.
                    owner.exec(QStringLiteral("INSERT INTO %1 (Nume_Script, SHA256, Versiune_Pachet) VALUES (?, ?, ?)").arg(table),
                               {s.script, QString::fromLatin1(sha), package.version()});
                    tx.commit();
                    s.state = ScriptOutcome::State::Applied;
                    log << QStringLiteral("Aplicat.");
                }
            } catch (const db::DbError& e) {
                s.state = ScriptOutcome::State::Failed;
                s.serverMessage = serverSaid(e);
                stopped = true;
                log << QStringLiteral("EROARE: %1").arg(s.serverMessage);
            }
        }
        // Written for each outcome, skipped and not run included. The file is truncated, so it
        // tells of the latest run into this folder.
        writeLog(scriptLogPath(logDir, outcome.database, s.script), log);
        outcome.scripts << s;
    }
}

// Opens a database, brings it to the program's schema and runs its scripts.
template <typename Open>
DatabaseOutcome runOn(const QString& name, db::SchemaKind kind, Open open, const StagedPackage& package,
                      const QString& folder, const QString& logDir)
{
    DatabaseOutcome outcome;
    outcome.database = name;
    try {
        // The connection is opened by a callable so that a failure to connect is thrown inside
        // this try and becomes this database's error.
        const db::Database database = open();
        // The upgrade comes first so that the scripts, and the lookup of those already applied,
        // meet the program's schema.
        db::SchemaInstaller::upgrade(database, kind);
        runScripts(package, database, kind, folder, logDir, outcome);
    } catch (const db::DbError& e) {
        outcome.error = serverSaid(e);
        writeLog(scriptLogPath(logDir, name, QString()),
                 {QStringLiteral("Baza de date: %1").arg(name), QStringLiteral("EROARE: %1").arg(outcome.error)});
    }
    return outcome;
}

} // namespace

bool DatabaseOutcome::failed() const
{
    // NotRun needs no test of its own: it is given only after a Failed script on the same
    // database.
    return !error.isEmpty()
           || std::any_of(scripts.begin(), scripts.end(), [](const ScriptOutcome& s) { return s.state == ScriptOutcome::State::Failed; });
}

bool ScriptRunReport::failed() const
{
    return std::any_of(databases.begin(), databases.end(), [](const DatabaseOutcome& d) { return d.failed(); });
}

QStringList ScriptRunReport::failureLines() const
{
    QStringList lines;
    for (const DatabaseOutcome& d : databases) {
        // A database can give both kinds of line, as its error may also be set after its scripts
        // have run.
        if (!d.error.isEmpty())
            lines << QStringLiteral("%1: %2").arg(d.database, d.error);
        for (const ScriptOutcome& s : d.scripts) {
            if (s.state == ScriptOutcome::State::Failed)
                lines << QStringLiteral("%1, %2: %3").arg(d.database, s.script, s.serverMessage);
        }
    }
    return lines;
}

QString scriptLogPath(const QString& logDir, const QString& database, const QString& script)
{
    // An empty script name stands for the database's own log, used by runOn when the failure
    // belongs to no single script.
    const QString name = script.isEmpty() ? SafeFileNamePart(database)
                                          : SafeFileNamePart(database) + QLatin1Char('_') + SafeFileNamePart(script);
    return QDir(logDir).filePath(name + QStringLiteral(".txt"));
}

ScriptRunReport runPackageScripts(const StagedPackage& package, const db::Server& server, const db::Credentials& who,
                                  const QString& commonName, const QString& logDir)
{
    QDir().mkpath(logDir);
    ScriptRunReport report;
    // Reported as an error of the common database, which makes failed() true and tells the caller
    // that this database was not worked on.
    if (const QString refusal = packageRefusal(package); !refusal.isEmpty()) {
        DatabaseOutcome refused;
        refused.database = commonName;
        refused.error = refusal;
        report.databases << refused;
        return report;
    }
    DatabaseOutcome common = runOn(commonName, db::SchemaKind::Common, [&] { return server.openCommon(who, commonName); },
                                   package, commonScriptFolder(), logDir);
    // Only a failure outside the scripts stops here. A failed common script leaves error empty,
    // and the firm databases are still run.
    const bool commonOpened = common.error.isEmpty();
    report.databases << common;
    if (!commonOpened)
        return report;

    struct Firm {
        QString name;
        QString file;
    };
    QList<Firm> firms;
    try {
        const db::ResultSet rows = server.openCommon(who, commonName).query(QStringLiteral("SELECT DataBaseName, DataBaseFile FROM Firme"));
        for (int r = 0; r < rows.rowCount(); ++r) {
            // A row without a database name is left out of the run and of the report.
            if (!rows.value(r, 0).isNull())
                firms << Firm{rows.value(r, 0).toString(), rows.value(r, 1).toString()};
        }
    } catch (const db::DbError& e) {
        // The common entry is the only one so far and its error is known to be empty, so no
        // earlier message is lost.
        report.databases.first().error = QStringLiteral("Lista firmelor nu poate fi citita: %1").arg(serverSaid(e));
        return report;
    }
    // QString's < compares character codes, not the user's language, so the order is the same on
    // each machine.
    std::sort(firms.begin(), firms.end(), [](const Firm& a, const Firm& b) { return a.name < b.name; });
    for (const Firm& f : firms) {
        // The refused row counts as a failed database in the report, while the remaining firms go
        // on.
        if (const QString refusal = notAFirmDatabase(f.name, commonName); !refusal.isEmpty()) {
            DatabaseOutcome refused;
            refused.database = f.name;
            refused.error = refusal;
            report.databases << refused;
            continue;
        }
        report.databases << runOn(f.name, db::SchemaKind::Firm,
                                  [&] { return server.openFirm(f.name, who, commonName, f.file); }, package,
                                  firmScriptFolder(), logDir);
    }
    return report;
}

// The UPDATE has no condition, so every row of Reports gets the same folder. A database error is
// thrown to the caller; false means only that the folder was not usable.
bool pointReportCatalogue(const db::Database& common, const QString& folder)
{
    // A directory test: a file's path is no report folder.
    if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // Written as the settings window writes it, ending in a separator.
    db::SchemaOwner(common).exec(QStringLiteral("UPDATE Reports SET XML_PATH = ?"), {WithFinalSeparator(folder)});
    return true;
}

} // namespace tarvix::updater
