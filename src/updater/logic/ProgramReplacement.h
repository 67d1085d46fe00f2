#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tarvix::updater {

class StagedPackage;

// The package's main program and the installed one's name.
inline QString packageProgramPath() { return QStringLiteral("EXE/TarvixDesk"); }
inline QString programFileName() { return QStringLiteral("TarvixDesk"); }

// The name of the dated copy of the installed program kept under SaveApp:
// <yyyy-MM-dd_HHmmss>_<version>_TarvixDesk, the version "0" for a program without one.
QString savedCopyName(const QDateTime& when, const QString& version);

struct ProgramStepResult {
    enum class State { Replaced, Kept, Refused };
    State state = State::Kept;
    QString savedCopy; // the dated copy taken, or empty
    QString message;   // for Refused: why
};

// The data folder's record of the local part: the journal of a replacement under way, and the
// version of the package whose report definitions and grid layouts the folder holds.
QString localUpdateJournal(const QString& dataDir);
QString installedFilesVersionPath(const QString& dataDir);
QString readInstalledFilesVersion(const QString& dataDir);

struct LocalPartResult {
    ProgramStepResult program;
    bool filesReplaced = false; // the report definitions and layouts were put in
    QString failure;            // why nothing of the local part was put in, or empty
};

// The local part, as one replacement (FileSetReplacement, its journal in the data folder): the
// package's program into `installDir` when the package is newer than the installed program
// (installedProgramVersion), with its marker; the package's report definitions and grid layouts
// into the data folder's System/ReportDefinition and System/Layout when the package is newer
// than the version they were put in at, with that record. A stop at any moment leaves the old
// files or the new ones, whole, and the next start of either program undoes or finishes it
// (finishStoppedLocalUpdate).
// Runs after finishStoppedLocalUpdate (runUpdate calls it first). A dated copy of the installed
// program is kept under SaveApp first (never over an earlier copy). An install folder this user cannot write refuses the program alone, with a message;
// any other file that cannot be written puts nothing in.
LocalPartResult replaceLocalFiles(const StagedPackage& package, const QString& installDir, const QString& dataDir,
                                  const QDateTime& now);

// What the start of either program does first: undoes or finishes a local part that was stopped.
// Throws FileError when a file cannot be put in place (the journal stays for the next start).
bool finishStoppedLocalUpdate(const QString& dataDir);

} // namespace tarvix::updater
