/*
 * Turns a package folder into a manifest, a manifest into text, and that text back into a
 * manifest. On the release side signPackage has describePackage list and hash the files, then
 * writes the text and its signature. On the updater's side parse reads the text back strictly and
 * stops at the first line it cannot accept. The signature covers the exact bytes of the text, so a
 * change in what toText writes changes what is signed.
 */
#include "PackageManifest.h"

#include "PackageSigning.h"
#include "VersionCompare.h"

#include "core/FileHelpers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <algorithm>

namespace tarvix::updater {

namespace {

void writeFile(const QString& path, const QByteArray& data)
{
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
    // leaves an earlier file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
        throw FileError(QStringLiteral("Nu se poate scrie %1: %2").arg(path, f.errorString()));
}

} // namespace

bool isPackagePath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')))
        return false;
    // Doubled and trailing slashes show up as empty parts: "a//b" splits into "a", "" and "b" and
    // is refused, as "a/../b" is for its middle part.
    const QStringList parts = path.split(QLatin1Char('/'));
    return std::none_of(parts.begin(), parts.end(), [](const QString& p) {
        return p.isEmpty() || p == QLatin1String(".") || p == QLatin1String("..");
    });
}

QByteArray PackageManifest::toText() const
{
    QByteArray text = "version " + version.toUtf8() + '\n';
    for (const ManifestFile& f : files)
        text += "file " + f.sha256 + ' ' + QByteArray::number(f.size) + ' ' + f.path.toUtf8() + '\n';
    return text;
}

PackageManifest PackageManifest::parse(const QByteArray& text)
{
    PackageManifest m;
    QSet<QString> seen;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        // Text that ends in a line feed splits into one extra empty piece, which is let through at
        // the end. An empty line elsewhere is refused as unknown.
        if (line.isEmpty() && i == lines.size() - 1)
            break;
        const auto refuse = [i](const QString& why) {
            return PackageError(QStringLiteral("Manifestul pachetului este gresit la linia %1: %2").arg(i + 1).arg(why));
        };
        if (line.startsWith("version ") && i == 0) {
            m.version = QString::fromUtf8(line.mid(8));
            if (!isVersion(m.version))
                throw refuse(QStringLiteral("versiunea nu este de forma 3.0.0"));
            continue;
        }
        // The first line has to be the version and later ones have to be files, so a second
        // version line is refused here.
        if (!line.startsWith("file ") || i == 0)
            throw refuse(QStringLiteral("linie necunoscuta"));
        const QByteArray rest = line.mid(5);
        const qsizetype a = rest.indexOf(' ');
        // Only the first two blanks separate fields; the path is the whole remainder, so "a b.txt"
        // keeps its blank.
        const qsizetype b = a < 0 ? -1 : rest.indexOf(' ', a + 1);
        if (b < 0)
            throw refuse(QStringLiteral("linie incompleta"));
        ManifestFile f;
        f.sha256 = rest.left(a);
        bool ok = false;
        f.size = rest.mid(a + 1, b - a - 1).toLongLong(&ok);
        f.path = QString::fromUtf8(rest.mid(b + 1));
        // fromHex skips characters that are not hexadecimal and toHex writes lower case, so the
        // round trip differs for stray characters and capitals. This matters because stageFile
        // compares the hash as text.
        if (f.sha256.size() != 64 || QByteArray::fromHex(f.sha256).toHex() != f.sha256 || !ok || f.size < 0)
            throw refuse(QStringLiteral("marime sau SHA-256 gresit"));
        if (!isPackagePath(f.path) || f.path == manifestFileName() || f.path == signatureFileName())
            throw refuse(QStringLiteral("cale nepermisa \"%1\"").arg(f.path));
        if (seen.contains(f.path))
            throw refuse(QStringLiteral("fisierul \"%1\" apare de doua ori").arg(f.path));
        seen.insert(f.path);
        m.files << f;
    }
    // Empty text gets here: its single empty piece ends the loop before a version is read.
    if (m.version.isEmpty())
        throw PackageError(QStringLiteral("Manifestul pachetului nu are versiune."));
    return m;
}

const ManifestFile* PackageManifest::find(const QString& path) const
{
    // Compares paths exactly, letter case included. The pointer leads into `files`, so it is good
    // only while that list lives unchanged.
    const auto it = std::find_if(files.begin(), files.end(), [&](const ManifestFile& f) { return f.path == path; });
    return it == files.end() ? nullptr : &*it;
}

PackageManifest describePackage(const QString& packageDir, const QString& version)
{
    PackageManifest m;
    m.version = version;
    const QDir root(packageDir);
    // Hidden and system files are listed as well. verifyAndStage walks the folder with the same
    // flags and refuses files that are not listed, so the two walks must stay alike.
    QDirIterator it(packageDir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = root.relativeFilePath(it.next());
        // The path is relative to the package, so only the two files in the top folder are
        // skipped; "sub/manifest.txt" would be listed.
        if (path == manifestFileName() || path == signatureFileName())
            continue;
        QFile file(it.filePath());
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
            throw FileError(QStringLiteral("Nu se poate citi %1: %2").arg(it.filePath(), file.errorString()));
        m.files << ManifestFile{path, file.size(), hash.result().toHex()};
    }
    // The folder walk promises no order; sorting gives the same text for the same files.
    std::sort(m.files.begin(), m.files.end(), [](const ManifestFile& a, const ManifestFile& b) { return a.path < b.path; });
    return m;
}

void signPackage(const QString& packageDir, const QString& version, const QByteArray& privateKey)
{
    // The same bytes are written and signed. Describing the folder leaves out an earlier manifest
    // and signature, so a package can be signed again.
    const QByteArray text = describePackage(packageDir, version).toText();
    writeFile(QDir(packageDir).filePath(manifestFileName()), text);
    writeFile(QDir(packageDir).filePath(signatureFileName()), signData(privateKey, text));
}

} // namespace tarvix::updater
