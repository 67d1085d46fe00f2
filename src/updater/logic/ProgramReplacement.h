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

// The program step of the local part, in the install folder `installDir`:
// keeps a dated copy of the installed program under SaveApp (never over an earlier copy), then,
// when the package's program is newer than the installed one (compareVersions of the package
// version and the installed program's marker), writes it to a temporary file in the same
// folder, checks it against the manifest, makes it executable and renames it over the old one,
// so the folder holds the old program or the new one, whole, at every moment; its marker then
// holds the package version. A folder that cannot be written refuses the step with a message.
ProgramStepResult replaceProgram(const StagedPackage& package, const QString& installDir, const QDateTime& now);

// Copies the package's files of `packageFolder` ("ReportDefinition") into `targetDir`,
// replacing files of the same names; returns the names it could not copy.
QStringList copyPackageFolder(const StagedPackage& package, const QString& packageFolder, const QString& targetDir);

} // namespace tarvix::updater
