#include "LocalFileCompaction.h"

#include "DbError.h"
#include "LocalFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace tarvix::db {

namespace {

// SQLite result codes, used as the error numbers of the file steps as well.
const QString kIoError = QStringLiteral("10");   // SQLITE_IOERR
const QString kCantOpen = QStringLiteral("14");  // SQLITE_CANTOPEN
const QString kBusy = QStringLiteral("5");       // SQLITE_BUSY

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

void removeIfPresent(const QString& path)
{
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw DbError(QStringLiteral("Fisierul %1 nu poate fi sters.").arg(native(path)), kIoError);
}

// After the last connection closed, a journal or WAL file beside the database means another
// connection still has it open: replacing the file under it would corrupt its data.
void requireNoOtherUser(const QString& path)
{
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (QFileInfo::exists(path + QLatin1String(suffix)))
            throw DbError(QStringLiteral("Fisierul %1 este folosit de alt program.").arg(native(path)), kBusy);
    }
}

void vacuumInto(const QString& source, const QString& target)
{
    Database db = openLocalFile(source, false);
    db.exec(QStringLiteral("VACUUM INTO ?"), {target});
    db.close();
}

} // namespace

void compactLocalFile(const QString& fileName, const QString& folder)
{
    const QDir dir(folder);
    const QString original = dir.filePath(fileName);
    const QString backup = dir.filePath(QStringLiteral("BackupOf") + fileName);

    if (!QFileInfo(original).isFile())
        throw DbError(QStringLiteral("Fisierul %1 nu exista.").arg(native(original)), kCantOpen);
    removeIfPresent(backup);

    try {
        vacuumInto(original, backup);
        requireNoOtherUser(original);
        std::error_code error;
        std::filesystem::rename(std::filesystem::path(backup.toStdU16String()),
                                std::filesystem::path(original.toStdU16String()), error);
        if (error)
            throw DbError(QStringLiteral("Fisierul %1 nu poate fi inlocuit: %2")
                              .arg(native(original), QString::fromLocal8Bit(error.message())),
                          kIoError);
    } catch (...) {
        QFile::remove(backup);
        throw;
    }
}

} // namespace tarvix::db
