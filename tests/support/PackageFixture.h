#pragma once

#include "updater/logic/PackageManifest.h"
#include "updater/logic/PackageSigning.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace tarvix::test {

// Writes `files` (manifest path -> content) under `dir`, then signs the package as a release
// does, with `privateKey`.
inline void writeSignedPackage(const QString& dir, const QMap<QString, QByteArray>& files, const QString& version,
                               const QByteArray& privateKey)
{
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QString path = QDir(dir).filePath(it.key());
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(it.value());
    }
    updater::signPackage(dir, version, privateKey);
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void putFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

} // namespace tarvix::test
