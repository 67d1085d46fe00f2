#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <stdexcept>

namespace tarvix::updater {

// Why a package cannot be applied, in words for the user, naming the file concerned.
class PackageError : public std::runtime_error {
public:
    explicit PackageError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The manifest and its detached signature stand in the package's top folder.
inline QString manifestFileName() { return QStringLiteral("manifest.txt"); }
inline QString signatureFileName() { return QStringLiteral("manifest.sig"); }

struct ManifestFile {
    QString path;      // relative to the package folder, "/" between folders
    qint64 size = 0;
    QByteArray sha256; // hexadecimal, lower case
};

// An update package's manifest: its version and every file it holds. As text, UTF-8 with LF:
//   version 3.0.0.10
//   file <sha256> <size> <path>
// one file line per file, sorted by path.
struct PackageManifest {
    QString version;
    QList<ManifestFile> files;

    QByteArray toText() const;
    // Throws PackageError on a line that is not of the form above, a path that leaves the
    // package folder, a file named twice or a version that is not one.
    static PackageManifest parse(const QByteArray& text);
    const ManifestFile* find(const QString& path) const;
};

// Whether a manifest path stays inside the package: relative, no "." or ".." part, no empty
// part, no backslash.
bool isPackagePath(const QString& path);

// The manifest of every file under `packageDir` (the manifest and signature aside), with its
// size and SHA-256: what the release writes, then signs.
PackageManifest describePackage(const QString& packageDir, const QString& version);
// Writes the manifest of `packageDir` and its signature by `privateKey` into the folder.
void signPackage(const QString& packageDir, const QString& version, const QByteArray& privateKey);

} // namespace tarvix::updater
