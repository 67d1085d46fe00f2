/*
 * Turns a typed name into the path of a declaration file, writes the bytes there and words the
 * outcome for the user. The name goes through sadFileStem, then placeSadFile picks the folder,
 * then writeSadBytes fills a temporary file and renames it over the target. Failures on the way
 * meet in refuse, which turns an errno number or an already known cause into a SadWriteError with
 * its message. The mark in the temporary names is shared by the writing and the clean-up, which
 * finds leftovers by it.
 */
#include "SadFileWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace tarvix::declarations {

std::optional<QString> sadFileStem(const QString& typed)
{
    if (typed.isEmpty())
        return std::nullopt;
    // The whole name is checked before it is cut, so a refused character counts even past the
    // eighth. The cut can make names meet: "DECLARATIE1" and "DECLARATIE2" both give "DECLARAT"
    // and so the same file.
    for (const QChar c : typed) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_'
                             || u == '-';
        if (!allowed)
            return std::nullopt;
    }
    return typed.left(8);
}

QString sadFileNameRefusal(const QString& typed)
{
    return QStringLiteral("Numele fisierului SAD (%1) poate contine doar litere, cifre, \"_\" si \"-\".").arg(typed);
}

SadPlacement placeSadFile(const QString& asyFolder, const QString& dataFolder, const QString& stem)
{
    const QString name = stem + QStringLiteral(".SAD");
    // Only the folder itself is tested, not SAD below it. If SAD is missing there, writeSadBytes
    // refuses with FolderMissing; it does not turn to the data folder.
    if (FolderExists(asyFolder))
        return {QDir(QDir::fromNativeSeparators(asyFolder)).filePath(QStringLiteral("SAD/") + name), false};
    return {QDir(dataFolder).filePath(QStringLiteral("System/SAD/") + name), true};
}

namespace {

// The temporary file of a write: "<name>.tmp-" and six random characters, beside the file.
const QLatin1String kTemporaryMark(".tmp-");

// The system's error number of the last failed call.
int lastSystemError()
{
#ifdef Q_OS_WIN
    // Must run right after the failed call, before another one replaces the error. Codes without a
    // case become EIO, which sadWriteCause reports as Other.
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILE_TOO_LARGE:
        return EFBIG;
    default:
        return EIO;
    }
#else
    return errno;
#endif
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The folder that keeps a write from starting, before anything is opened: missing, or a file
// standing where it or one of the folders above it should be.
std::optional<SadWriteCause> folderCause(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.exists())
        return info.isDir() ? std::nullopt : std::optional(SadWriteCause::NotAFolder);
    // Climbs from the parent until something exists, and that decides: for /data/SAD/x, a plain
    // file at /data/SAD gives NotAFolder, while a folder there gives FolderMissing. The root
    // itself isn't tested; reaching it ends in FolderMissing.
    for (QFileInfo above(info.absolutePath()); !above.isRoot(); above.setFile(above.absolutePath())) {
        if (above.exists())
            return above.isDir() ? SadWriteCause::FolderMissing : SadWriteCause::NotAFolder;
    }
    return SadWriteCause::FolderMissing;
}

[[noreturn]] void refuse(int error, const QString& path, const std::optional<SadWriteCause>& known = {})
{
    // A cause the caller has already found wins over the one derived from the number, but the
    // number is still stored in the exception.
    const SadWriteCause cause = known.value_or(sadWriteCause(error));
    throw SadWriteError(error, sadWriteCauseText(cause, QDir::toNativeSeparators(path), systemText(error)));
}

// The temporary files of stopped writes in `folder` whose name starts with `name` (every
// declaration file's when empty), removed.
int removeTemporaries(const QString& folder, const QString& name)
{
    QDir dir(folder);
    if (!dir.exists())
        return 0;
    // For "ABC.SAD" the pattern is "ABC.SAD.tmp-*", for an empty name "*.SAD.tmp-*". Because the
    // mark is part of it, finished declaration files don't match. A file that can't be removed is
    // passed over and not counted.
    const QString pattern = (name.isEmpty() ? QStringLiteral("*.SAD") : name) + kTemporaryMark + QLatin1Char('*');
    int removed = 0;
    for (const QString& file : dir.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System))
        if (dir.remove(file))
            ++removed;
    return removed;
}

} // namespace

SadWriteCause sadWriteCause(int systemError)
{
    switch (systemError) {
    case ENOENT:
        return SadWriteCause::FolderMissing;
    case ENOTDIR:
        return SadWriteCause::NotAFolder;
    case EACCES:
    case EPERM:
        return SadWriteCause::NoRights;
    case EROFS:
        return SadWriteCause::ReadOnlyDisk;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return SadWriteCause::DiskFull;
    case EFBIG:
        return SadWriteCause::TooLarge;
    default:
        return SadWriteCause::Other;
    }
}

QString sadWriteCauseText(SadWriteCause cause, const QString& path, const QString& detail)
{
    const QString file = QDir::toNativeSeparators(path);
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).path());
    const QString notWritten = QStringLiteral("fisierul %1 nu s-a putut scrie.").arg(file);
    switch (cause) {
    case SadWriteCause::FolderMissing:
        return QStringLiteral("Folderul %1 nu exista: ").arg(folder) + notWritten;
    case SadWriteCause::NotAFolder:
        return QStringLiteral("%1 nu este un folder: ").arg(folder) + notWritten;
    case SadWriteCause::NoRights:
        return QStringLiteral("Nu aveti drept de scriere in folderul %1: ").arg(folder) + notWritten;
    case SadWriteCause::ReadOnlyDisk:
        return QStringLiteral("Discul folderului %1 este doar pentru citire: ").arg(folder) + notWritten;
    case SadWriteCause::DiskFull:
        return QStringLiteral("Discul este plin: ") + notWritten;
    case SadWriteCause::TooLarge:
        return QStringLiteral("Fisierul %1 depaseste marimea permisa pe acest disc: nu s-a putut scrie.").arg(file);
    case SadWriteCause::Other:
        break;
    }
    // Both texts go in with one arg() call. Chained calls would also search the inserted path, so
    // a path containing "%2" would take in the detail.
    return QStringLiteral("Fisierul %1 nu s-a putut scrie: %2").arg(file, detail);
}

void writeSadBytes(const SadPlacement& placement, const QByteArray& bytes)
{
    const QFileInfo target(placement.path);
    const QString folder = target.absolutePath();
    if (placement.asyMissing && !QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        const auto cause = folderCause(folder);
        refuse(lastSystemError(), placement.path, cause ? cause : SadWriteCause::NoRights);
    }
    if (const auto cause = folderCause(folder))
        refuse(cause == SadWriteCause::NotAFolder ? ENOTDIR : ENOENT, placement.path, cause);
    // Clears what earlier stopped writes of this name left. Two writes of one name must not
    // overlap, as the second could remove the temporary file of the first.
    removeTemporaries(folder, target.fileName());

    QFile temporary;
    // NewOnly makes open() fail if the name is taken, and only that error leads to another suffix;
    // others refuse at once. The 16th attempt refuses as well, so past the loop the file is open.
    for (int attempt = 0; attempt < 16; ++attempt) {
        QString suffix;
        for (int i = 0; i < 6; ++i)
            suffix += QLatin1Char("abcdefghijklmnopqrstuvwxyz0123456789"[QRandomGenerator::global()->bounded(36)]);
        temporary.setFileName(target.absoluteFilePath() + kTemporaryMark + suffix);
        errno = 0;
        // Unbuffered, so that a short write (a full disk, a size limit) shows in write()'s count.
        if (temporary.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            break;
        const int error = lastSystemError(); // before anything else sets it
        if (error != EEXIST || attempt == 15)
            refuse(error ? error : EIO, placement.path);
    }
    // Takes the error as an argument because close() and remove() may overwrite the system's own.
    // It does not return: refuse throws.
    const auto fail = [&](int error) {
        temporary.close();
        temporary.remove();
        refuse(error, placement.path);
    };
    errno = 0;
    if (temporary.write(bytes) != bytes.size()) {
        const int error = lastSystemError();
        fail(error ? error : EIO);
    }
#ifdef Q_OS_UNIX
    // Has the bytes put on the disk before the rename; otherwise a power cut could leave the final
    // name on an incomplete file. The handle is valid only until close().
    if (::fsync(temporary.handle()) != 0)
        fail(errno);
#endif
    temporary.close();
    std::error_code replaced;
    // Replaces an existing target, which QFile::rename would refuse to do. The error_code form
    // doesn't throw, so the temporary file can still be removed below.
    std::filesystem::rename(std::filesystem::path(temporary.fileName().toStdU16String()),
                            std::filesystem::path(target.absoluteFilePath().toStdU16String()), replaced);
    if (replaced) {
        QFile::remove(temporary.fileName());
        // Gives the errno number sadWriteCause expects, where the system's code has such an
        // equivalent; on Windows the raw value would be a different numbering.
        refuse(replaced.default_error_condition().value(), placement.path);
    }
}

int removeSadLeftovers(const QString& asyFolder, const QString& dataFolder)
{
    int removed = 0;
    // An empty path has to be skipped: QDir would take it as the current folder and the clean-up
    // would look in a SAD folder there.
    if (!asyFolder.trimmed().isEmpty())
        removed += removeTemporaries(QDir(QDir::fromNativeSeparators(asyFolder)).filePath(QStringLiteral("SAD")), {});
    if (!dataFolder.isEmpty())
        removed += removeTemporaries(QDir(dataFolder).filePath(QStringLiteral("System/SAD")), {});
    return removed;
}

QString sadIssuesText(const QList<SadIssue>& issues)
{
    QStringList lines;
    for (const SadIssue& issue : issues) {
        const QString where = issue.article > 0
                                  ? QStringLiteral("%1, articolul %2").arg(issue.field).arg(issue.article)
                                  : issue.field;
        // At least four hexadecimal digits, padded with zeros: 0x416 gives "U+0416", while a
        // longer code such as 0x1F600 keeps all five.
        const QString code = QStringLiteral("U+%1").arg(uint(issue.character), 4, 16, QLatin1Char('0')).toUpper();
        if (issue.control)
            lines << QStringLiteral("%1: caracterul de control %2 scris ca spatiu").arg(where, code);
        else
            lines << QStringLiteral("%1: \"%2\" (%3) scris \"?\"")
                         .arg(where, QString::fromUcs4(&issue.character, 1), code);
    }
    return lines.join(QStringLiteral("\r\n"));
}

QString sadSuccessMessage(const QString& path, int articles, const QList<SadIssue>& issues)
{
    QString text = QStringLiteral("A fost generat fisierul :\r\n") + QDir::toNativeSeparators(path)
                   + QStringLiteral("\r\nArticole: ") + QString::number(articles)
                   + QStringLiteral("\r\nFolositi optiunea VERIFICARE LOCALA");
    if (!issues.isEmpty())
        text += QStringLiteral("\r\n\r\nCaractere scrise altfel decat au fost introduse:\r\n") + sadIssuesText(issues);
    return text;
}

} // namespace tarvix::declarations
