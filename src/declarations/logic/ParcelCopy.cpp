/*
 * Copies one parcel file into a destination folder and accepts the copy only after reading it
 * back. copyParcel runs its steps in a fixed order: the source must exist, it is compacted, its
 * size is checked, the destination is checked, the copier writes the file, and the fingerprints of
 * the two files are compared. A refusal ends the run at once, while a failed compaction is kept
 * aside and reported with the finished copy.
 */
#include "ParcelCopy.h"

#include "core/FileHelpers.h"
#include "database/DbError.h"
#include "database/LocalFileCompaction.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

namespace tarvix::declarations {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Size and SHA-256 of a file; an empty digest when it cannot be read.
QByteArray fingerprint(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    // The size stands in front of the digest, so an empty but readable file still gives a text
    // starting with "0:". An empty result therefore means that reading failed.
    return QByteArray::number(file.size()) + ':' + hash.result().toHex();
}

bool destinationReady(const QString& destination)
{
    if (destination.trimmed().isEmpty())
        return false;
    const QFileInfo folder(destination);
    if (!folder.isDir() || !folder.isWritable())
        return false;
    // A folder can look writable while its volume is not, so the volume is asked separately.
    const QStorageInfo storage(folder.absoluteFilePath());
    return storage.isValid() && storage.isReady() && !storage.isReadOnly();
}

ParcelCopyOutcome refusal(const QString& message, const QString& title = QStringLiteral("EROARE"))
{
    return {false, message, title};
}

} // namespace

bool copyFileReplacing(const QString& source, const QString& target, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    // QSaveFile collects the data in a temporary file, so an existing target keeps its old content
    // on each failing path before commit().
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = out.errorString();
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray block = in.read(1 << 16);
        // read() gives an empty block on an error as well as at the end, so only the error state
        // tells a broken read from a finished one.
        if (block.isEmpty() && in.error() != QFile::NoError) {
            *error = in.errorString();
            out.cancelWriting();
            return false;
        }
        if (out.write(block) != block.size()) {
            *error = out.errorString();
            out.cancelWriting();
            return false;
        }
    }
    if (!out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

ParcelCopyOutcome copyParcel(const QString& source, const QString& destination, const ParcelFileCopier& copier)
{
    if (!FileExists(source))
        return refusal(QStringLiteral("Nu exista fisierul : ") + native(source), QStringLiteral("Tarvix"));
    QString compactionFailure;
    const QFileInfo parcel(source);
    try {
        db::compactLocalFile(parcel.fileName(), parcel.absolutePath());
    } catch (const db::DbError& e) {
        compactionFailure = e.nativeCode() + QStringLiteral(": ") + e.message();
    }
    // Measured after the compaction, which can change the size. The limit itself is refused: 1199
    // KB goes on, 1200 KB does not.
    qint64 sizeKb = 0;
    try {
        sizeKb = FileSizeKb(source);
    } catch (const FileError& e) {
        return refusal(e.message());
    }
    if (sizeKb >= kParcelCopyLimitKb)
        return refusal(QStringLiteral("Coletul are %1 KB: se copiaza numai un colet mai mic de %2 KB.")
                           .arg(sizeKb)
                           .arg(kParcelCopyLimitKb));
    if (!destinationReady(destination))
        return refusal(QStringLiteral("Floppy A:  nu este disponibil"));

    const QString target = QDir(destination).filePath(parcel.fileName());
    QString error;
    const bool written = copier(source, target, &error);
    // Two unreadable files would both give an empty fingerprint and compare as equal, hence the
    // separate test for empty.
    if (!written || fingerprint(target).isEmpty() || fingerprint(target) != fingerprint(source)) {
        QString message = QStringLiteral("COPIERE NEREUSITA");
        if (!error.isEmpty())
            message += QStringLiteral("\n") + error;
        return refusal(message);
    }
    ParcelCopyOutcome outcome;
    outcome.copied = true;
    // A copied parcel can still carry a message, so callers must look at `copied`, not at an empty
    // message, to know the result.
    if (!compactionFailure.isEmpty()) {
        outcome.message = compactionFailure;
        outcome.title = QStringLiteral("CompactDatabase Error");
    }
    return outcome;
}

} // namespace tarvix::declarations
