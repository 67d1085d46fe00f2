/*
 * Checks an update package against its signed manifest and copies its files into a temporary
 * folder, from which they are then used. The order matters: the signature is checked on the raw
 * manifest bytes before they are parsed, then the files present are matched with those listed, and
 * each file is hashed while it is copied. StagedPackage hands out paths of the copies, so a later
 * change in the package folder does not reach what was checked. The first problem found ends the
 * work with a PackageError.
 */
#include "PackageVerification.h"

#include "PackageSigning.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

namespace tarvix::updater {

namespace {

// `missing` is the message for a file that cannot be opened, whatever the cause.
QByteArray readWhole(const QString& path, const QString& missing)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw PackageError(missing);
    return f.readAll();
}

QString folderOf(const QString& path)
{
    // "a/b/c.sql" gives "a/b"; a file in the top folder has no slash and gives an empty string.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

// Copies `source` to `target`, hashing what it copies; throws when it differs from `expected`.
void stageFile(const QString& source, const QString& target, const ManifestFile& expected)
{
    const auto differs = [&] {
        return PackageError(QStringLiteral("Fisierul \"%1\" al pachetului difera de manifest.").arg(expected.path));
    };
    QFile in(source);
    // isFile follows links, so a link to a file would pass it; the separate test refuses one.
    if (!QFileInfo(source).isFile() || QFileInfo(source).isSymLink() || !in.open(QIODevice::ReadOnly))
        throw PackageError(QStringLiteral("Fisierul \"%1\" al pachetului nu poate fi citit.").arg(expected.path));
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        throw PackageError(QStringLiteral("Nu se poate pregati fisierul \"%1\" al pachetului.").arg(expected.path));
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw PackageError(QStringLiteral("Nu se poate pregati fisierul \"%1\" al pachetului.").arg(expected.path));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 size = 0;
    while (!in.atEnd()) {
        // Read in pieces of 65536 bytes, so a large file is not held in memory whole. The bytes
        // hashed are the very ones written, with no second reading of the source between check and
        // copy.
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            throw PackageError(QStringLiteral("Fisierul \"%1\" al pachetului nu poate fi citit.").arg(expected.path));
        size += chunk.size();
        // Stops a file longer than listed as soon as it passes its size, before the extra piece is
        // written. With 100 bytes listed, a 70000-byte file ends at the first piece.
        if (size > expected.size)
            throw differs();
        hash.addData(chunk);
        if (out.write(chunk) != chunk.size())
            throw PackageError(QStringLiteral("Nu se poate pregati fisierul \"%1\" al pachetului.").arg(expected.path));
    }
    // The loop caught files that are too long; this catches those that are too short or have the
    // right size but other content.
    if (size != expected.size || hash.result().toHex() != expected.sha256)
        throw differs();
    // Writes are buffered, so a full disk may show itself only when the rest is flushed.
    if (!out.flush())
        throw PackageError(QStringLiteral("Nu se poate pregati fisierul \"%1\" al pachetului.").arg(expected.path));
}

} // namespace

QString StagedPackage::stagedFile(const QString& path) const
{
    // A path the manifest does not list gives an empty string, not a path to a file that was never
    // staged.
    return m_manifest.find(path) ? QDir(m_dir->path()).filePath(path) : QString();
}

QStringList StagedPackage::filesIn(const QString& folder) const
{
    QStringList found;
    for (const ManifestFile& f : m_manifest.files) {
        // Matches the folder itself, not those below it: "a" finds "a/x.sql" but not "a/b/x.sql".
        if (folderOf(f.path) == folder)
            found << f.path;
    }
    // parse accepts file lines in another order, so the order is set here. It goes by characters,
    // not by number: "10.sql" comes before "2.sql".
    std::sort(found.begin(), found.end());
    return found;
}

QStringList StagedPackage::scripts(const QString& folder) const
{
    QStringList found = filesIn(folder);
    // Removing entries keeps the sorted order of filesIn. The ending is matched in either letter
    // case, so "X.SQL" stays.
    found.removeIf([](const QString& p) { return !p.endsWith(QLatin1String(".sql"), Qt::CaseInsensitive); });
    return found;
}

StagedPackage verifyAndStage(const QString& packageDir, const QByteArray& publicKey)
{
    // An empty folder box names no package (QDir would take the working folder for it).
    if (packageDir.trimmed().isEmpty())
        throw PackageError(QStringLiteral("Nu a fost ales folderul pachetului de actualizare."));
    const QDir root(packageDir);
    const QByteArray text = readWhole(root.filePath(manifestFileName()),
                                      QStringLiteral("Pachetul nu are manifest (%1).").arg(manifestFileName()));
    const QByteArray signature = readWhole(root.filePath(signatureFileName()),
                                           QStringLiteral("Manifestul pachetului nu este semnat (lipseste %1).").arg(signatureFileName()));
    // An empty key would fail the signature check anyway; testing it here gives the user the real
    // cause instead of blaming the package.
    if (publicKey.isEmpty())
        throw PackageError(QStringLiteral("Programul de actualizare nu are cheia publica a versiunilor; niciun pachet nu poate fi verificat."));
    if (!verifySignature(publicKey, text, signature))
        throw PackageError(QStringLiteral("Semnatura manifestului (%1) nu este a versiunilor Tarvix.").arg(signatureFileName()));

    StagedPackage staged;
    // Parsed only now, so text without a valid signature does not reach the parser.
    staged.m_manifest = PackageManifest::parse(text);
    // Every file of the package folder is one the manifest lists, and every one it lists is there.
    QDirIterator it(packageDir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    // Collects what the folder holds for the reverse check below: this loop finds files that are
    // not listed, the next one listed files that are absent.
    QStringList present;
    while (it.hasNext()) {
        const QString path = root.relativeFilePath(it.next());
        if (path == manifestFileName() || path == signatureFileName())
            continue;
        if (!staged.m_manifest.find(path))
            throw PackageError(QStringLiteral("Fisierul \"%1\" nu figureaza in manifestul pachetului.").arg(path));
        present << path;
    }
    for (const ManifestFile& f : staged.m_manifest.files) {
        if (!present.contains(f.path))
            throw PackageError(QStringLiteral("Lipseste fisierul \"%1\" din pachet.").arg(f.path));
    }
    // Copies of the result share this folder, and it is deleted with the last of them, so staged
    // paths are good only while one is kept. If staging throws, `staged` goes and takes the
    // half-filled folder with it.
    staged.m_dir = std::make_shared<QTemporaryDir>();
    if (!staged.m_dir->isValid())
        throw PackageError(QStringLiteral("Nu se poate crea folderul de lucru al actualizarii."));
    for (const ManifestFile& f : staged.m_manifest.files)
        stageFile(root.filePath(f.path), QDir(staged.m_dir->path()).filePath(f.path), f);
    return staged;
}

} // namespace tarvix::updater
