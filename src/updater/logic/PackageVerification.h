#pragma once

#include "PackageManifest.h"

#include <QStringList>
#include <memory>

class QTemporaryDir;

namespace tarvix::updater {

// A package that passed the checks, copied into a private staging folder (removed with the
// last copy of this object). The run reads only these copies, so a file swapped in the package
// folder after the check is never used.
class StagedPackage {
public:
    const PackageManifest& manifest() const { return m_manifest; }
    const QString& version() const { return m_manifest.version; }
    // The staged copy of a manifest path, or empty when the manifest lists no such file.
    QString stagedFile(const QString& path) const;
    // The manifest's "*.sql" files directly in `folder` ("Script/Comun"), sorted by name
    // (by character codes, the same on every file system), as manifest paths.
    QStringList scripts(const QString& folder) const;
    // The manifest paths directly in `folder`, sorted by name.
    QStringList filesIn(const QString& folder) const;

private:
    friend StagedPackage verifyAndStage(const QString&, const QByteArray&);
    PackageManifest m_manifest;
    std::shared_ptr<QTemporaryDir> m_dir;
};

// Checks the package in `packageDir` before anything changes: its manifest signed by the holder
// of `publicKey` (the release key of the installed updater, never one from the package), then
// every file against the manifest while it is copied into the staging folder. Throws
// PackageError for a blank folder, and naming the file for a missing manifest or signature, a signature by another key
// or over other text, a file missing, extra, of another size or with another SHA-256.
StagedPackage verifyAndStage(const QString& packageDir, const QByteArray& publicKey);

} // namespace tarvix::updater
