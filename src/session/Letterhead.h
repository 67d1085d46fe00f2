#pragma once

#include <QByteArray>
#include <QString>

namespace tarvix {

// The firm's letterhead picture file: <data>/System/Logo/<fiscal code>.bmp, rewritten at
// every firm opening. The fiscal code becomes a file name only when it holds no path
// separator, no ".." and no character a file name cannot hold.
class Letterhead {
public:
    static bool isSafeFileStem(const QString& fiscalCode);
    // Empty for a fiscal code that cannot name a file.
    static QString filePath(const QString& fiscalCode);
    // Replaces the file with the picture's bytes; empty bytes leave an older file in place.
    // Throws FileError when the code is unsafe or the file cannot be written.
    static void write(const QString& fiscalCode, const QByteArray& picture);
};

} // namespace tarvix
