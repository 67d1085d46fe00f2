#include "ProgramReplacement.h"

#include "PackageVerification.h"
#include "VersionCompare.h"

#include "core/KillPoint.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace tarvix::updater {

namespace {

QByteArray sha256Of(QFile& f)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    f.seek(0);
    hash.addData(&f);
    return hash.result().toHex();
}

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
    const QString base = QDir(saveDir).filePath(savedCopyName(when, version));
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base + QStringLiteral("_%1").arg(n);
    return QFile::copy(source, target) ? target : QString();
}

} // namespace

QString savedCopyName(const QDateTime& when, const QString& version)
{
    return QStringLiteral("%1_%2_%3")
        .arg(when.toString(QStringLiteral("yyyy-MM-dd_HHmmss")), isVersion(version) ? version : QStringLiteral("0"),
             programFileName());
}

ProgramStepResult replaceProgram(const StagedPackage& package, const QString& installDir, const QDateTime& now)
{
    const QString staged = package.stagedFile(packageProgramPath());
    if (staged.isEmpty())
        return {};
    const QFileInfo dir(installDir);
    const QString installed = QDir(installDir).filePath(programFileName());
    if (!dir.isDir() || !dir.isWritable() || (QFileInfo::exists(installed) && !QFileInfo(installed).isWritable()))
        return refused(QStringLiteral("Programul din %1 nu poate fi inlocuit: folderul nu poate fi scris de acest utilizator. "
                                      "Actualizati programul prin administratorul de pachete al sistemului.")
                           .arg(installDir));

    // What a replacement that was cut off left: its temporary file, never the program.
    for (const QString& left : QDir(installDir).entryList({QStringLiteral(".TarvixDesk.??????")}, QDir::Files | QDir::Hidden))
        QFile::remove(QDir(installDir).filePath(left));

    ProgramStepResult result;
    const QString installedVersion = readVersionMarker(installed);
    if (QFileInfo::exists(installed)) {
        const QString saveDir = QDir(installDir).filePath(QStringLiteral("SaveApp"));
        QDir().mkpath(saveDir);
        result.savedCopy = keepDatedCopy(installed, saveDir, now, installedVersion);
    }
    if (compareVersions(package.version(), installedVersion) != 1)
        return result;

    const ManifestFile* expected = package.manifest().find(packageProgramPath());
    QTemporaryFile temp(QDir(installDir).filePath(QStringLiteral(".TarvixDesk.XXXXXX")));
    QFile source(staged);
    if (!temp.open() || !source.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("Noul program nu poate fi scris in %1.").arg(installDir));
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 16);
        if (temp.write(chunk) != chunk.size())
            return refused(QStringLiteral("Noul program nu poate fi scris in %1.").arg(installDir));
        temp.flush();
        KillPoint::reach("program-partly-written");
    }
    if (!temp.flush() || temp.size() != expected->size || sha256Of(temp) != expected->sha256)
        return refused(QStringLiteral("Noul program scris in %1 difera de manifestul pachetului.").arg(installDir));
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    KillPoint::reach("program-written");
    // A rename within one folder replaces the old file in one step, also while it runs.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(installed).constData()) != 0)
        return refused(QStringLiteral("Programul din %1 nu poate fi inlocuit.").arg(installDir));
    temp.setAutoRemove(false);
    KillPoint::reach("program-renamed");
    writeVersionMarker(installed, package.version());
    result.state = ProgramStepResult::State::Replaced;
    return result;
}

QStringList copyPackageFolder(const StagedPackage& package, const QString& packageFolder, const QString& targetDir)
{
    QStringList failed;
    for (const QString& path : package.filesIn(packageFolder)) {
        const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        const QString target = QDir(targetDir).filePath(name);
        QFile::remove(target);
        if (!QDir(targetDir).exists() || !QFile::copy(package.stagedFile(path), target))
            failed << name;
    }
    return failed;
}

} // namespace tarvix::updater
