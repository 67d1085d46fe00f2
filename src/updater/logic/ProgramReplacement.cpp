/*
 * Puts a package's program, report definitions and layouts in place through a single file-set
 * replacement. replaceLocalFiles decides by version whether the program is due and whether the
 * report files are due, queues the due copies with their version records, then prepares and
 * commits the set once. Each version record travels in the same set as the files it describes,
 * because the next run compares against it. A stopped replacement must be settled by
 * finishStoppedLocalUpdate before the versions are read, or they may describe half-placed files.
 */
#include "ProgramReplacement.h"

#include "PackageVerification.h"
#include "VersionCompare.h"

#include "core/FileHelpers.h"
#include "core/FileSetReplacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarvix::updater {

namespace {

ProgramStepResult refused(const QString& message)
{
    ProgramStepResult r;
    r.state = ProgramStepResult::State::Refused;
    r.message = message;
    return r;
}

// Copies `source` to a new file under `saveDir` named for `when` and `version`; an existing
// copy of that name is never replaced: the new one gets a number after it.
QString keepDatedCopy(const QString& source, const QString& saveDir, const QDateTime& when, const QString& version)
{
    // The name is exact only to the second: a second copy with the same version in that second
    // gets "_2" after it, a third "_3".
    const QString base = QDir(saveDir).filePath(savedCopyName(when, version));
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base + QStringLiteral("_%1").arg(n);
    // QFile::copy does not overwrite, so a file that appears after the loop's test is left alone
    // and the result is the empty text.
    return QFile::copy(source, target) ? target : QString();
}

} // namespace

QString savedCopyName(const QDateTime& when, const QString& version)
{
    // Fixed-width parts with the year first make the copies sort by time when listed by name.
    return QStringLiteral("%1_%2_%3")
        .arg(when.toString(QStringLiteral("yyyy-MM-dd_HHmmss")), isVersion(version) ? version : QStringLiteral("0"),
             programFileName());
}

QString localUpdateJournal(const QString& dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("System/Actualizare_In_Curs.txt"));
}

QString installedFilesVersionPath(const QString& dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("System/Versiune_Actualizare.txt"));
}

QString readInstalledFilesVersion(const QString& dataDir)
{
    // An empty dataDir would give a path relative to the working directory, so that test comes
    // first and keeps the file from being opened.
    QFile f(installedFilesVersionPath(dataDir));
    if (dataDir.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    // The record is written with a line end, which trimmed() takes off. Text that is no version
    // counts as no record.
    const QString text = QString::fromUtf8(f.read(256)).trimmed();
    return isVersion(text) ? text : QString();
}

bool finishStoppedLocalUpdate(const QString& dataDir)
{
    return !dataDir.isEmpty() && recoverFileSetReplacement(localUpdateJournal(dataDir)) != FileSetRecovery::None;
}

LocalPartResult replaceLocalFiles(const StagedPackage& package, const QString& installDir, const QString& dataDir,
                                  const QDateTime& now)
{
    LocalPartResult result;
    FileSetReplacement replacement(dataDir.isEmpty() ? QDir(installDir).filePath(QStringLiteral(".Actualizare_In_Curs.txt"))
                                                     : localUpdateJournal(dataDir));

    // The program, when the package's is newer than the installed one.
    const QString staged = package.stagedFile(packageProgramPath());
    // A package without a program leaves the state at Kept and goes on to the report files.
    if (!staged.isEmpty()) {
        const QFileInfo dir(installDir);
        const QString installed = QDir(installDir).filePath(programFileName());
        // The marker and SaveApp are created in this folder too, so a writable program file alone
        // is not enough. A program that does not exist yet is no obstacle. The refusal touches
        // only result.program, and the report files are still considered.
        if (!dir.isDir() || !dir.isWritable() || (QFileInfo::exists(installed) && !QFileInfo(installed).isWritable())) {
            result.program = refused(QStringLiteral("Programul din %1 nu poate fi inlocuit: folderul nu poate fi scris de acest utilizator. "
                                                    "Actualizati programul prin administratorul de pachete al sistemului.")
                                         .arg(installDir));
        } else {
            // What a replacement of an earlier version left: its temporary file, never the program.
            for (const QString& left : QDir(installDir).entryList({QStringLiteral(".TarvixDesk.??????")}, QDir::Files | QDir::Hidden))
                QFile::remove(QDir(installDir).filePath(left));
            const QString installedVersion = installedProgramVersion(installed);
            // The copy does not wait for the version test below, so a run that keeps the program
            // also leaves one.
            if (QFileInfo::exists(installed)) {
                const QString saveDir = QDir(installDir).filePath(QStringLiteral("SaveApp"));
                QDir().mkpath(saveDir);
                result.program.savedCopy = keepDatedCopy(installed, saveDir, now, installedVersion);
            }
            // Only 1 means newer: a package of the installed version queues nothing here.
            if (compareVersions(package.version(), installedVersion) == 1) {
                replacement.addCopy(installed, staged, true);
                replacement.addBytes(versionMarkerPath(installed), package.version().toUtf8() + '\n');
                // Set ahead of the commit; the catch below turns it back to Kept when the
                // replacement fails.
                result.program.state = ProgramStepResult::State::Replaced;
            }
        }
    }

    // The report definitions and layouts, when the data folder holds an older version's.
    const QStringList definitions = package.filesIn(QStringLiteral("ReportDefinition"));
    const QStringList layouts = package.filesIn(QStringLiteral("Layout"));
    // Both groups share one version record, so they are due together, and one non-empty group is
    // enough.
    const bool filesDue = !dataDir.isEmpty() && (!definitions.isEmpty() || !layouts.isEmpty())
                          && compareVersions(package.version(), readInstalledFilesVersion(dataDir)) == 1;
    if (filesDue) {
        const QDir data(dataDir);
        // The file name is what follows the last slash: "Layout/Grid.xml" has it at index 6, so
        // mid(7) gives "Grid.xml", placed at System/Layout/Grid.xml.
        for (const auto& [paths, target] : {std::pair{definitions, QStringLiteral("System/ReportDefinition")},
                                            std::pair{layouts, QStringLiteral("System/Layout")}}) {
            QDir().mkpath(data.filePath(target));
            for (const QString& path : paths)
                replacement.addCopy(data.filePath(target + QLatin1Char('/') + path.mid(path.lastIndexOf(QLatin1Char('/')) + 1)),
                                    package.stagedFile(path));
        }
        replacement.addBytes(installedFilesVersionPath(dataDir), package.version().toUtf8() + '\n');
    }
    // Nothing is due, but the result may still carry a refusal or the path of a saved copy.
    if (replacement.isEmpty())
        return result;
    try {
        replacement.prepare();
        replacement.commit();
        // Reached only after the commit returned, so a failure leaves it false.
        result.filesReplaced = filesDue;
    } catch (const FileError& e) {
        result.failure = e.message();
        if (result.program.state == ProgramStepResult::State::Replaced)
            result.program.state = ProgramStepResult::State::Kept;
    }
    return result;
}

} // namespace tarvix::updater
