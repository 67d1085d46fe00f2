/*
 * Small helpers for paths, file names and file sizes. They are independent functions without
 * shared state, except that FileExists cleans its path through StripQuotes. The existence checks
 * answer with a bool, while FileSizeKb throws FileError.
 */
#include "FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cfenv>
#include <cmath>

namespace tarvix {

namespace {

bool hasWildcards(const QString& path)
{
    return path.contains(QLatin1Char('*')) || path.contains(QLatin1Char('?'));
}

} // namespace

bool IsSafeFileStem(const QString& name)
{
    static const QRegularExpression forbidden(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1F]"));
    return !name.isEmpty() && name == name.trimmed() && !name.startsWith(QLatin1Char('.'))
           && !name.contains(QLatin1String("..")) && !name.contains(forbidden)
           && name.size() <= 64;
}

// Each forbidden character becomes its own "_", so " 12/2024 " gives "12_2024". Different texts
// can give the same name: "a/b" and "a:b" both become "a_b".
QString SafeFileNamePart(const QString& text)
{
    static const QRegularExpression forbidden(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1F]"));
    QString part = text.trimmed();
    part.replace(forbidden, QStringLiteral("_"));
    return part;
}

QString StripQuotes(const QString& text)
{
    QString result = text.trimmed();
    // The length test keeps a lone quote, which both starts and ends the text, from being taken
    // for a pair.
    if (result.size() >= 2 && result.startsWith(QLatin1Char('"')) && result.endsWith(QLatin1Char('"')))
        result = result.mid(1, result.size() - 2);
    return result;
}

bool FileExists(const QString& path)
{
    QString file = StripQuotes(path);
    if (file.endsWith(QLatin1Char('\\')) || file.endsWith(QLatin1Char('/')))
        file.chop(1);
    if (file.isEmpty() || hasWildcards(file))
        return false;
    const QFileInfo info(file);
    if (!info.isFile())
        return false;
    // Opening the file is the real test of read access; the probe closes it when it goes out of
    // scope.
    QFile probe(file);
    return probe.open(QIODevice::ReadOnly);
}

bool FolderExists(const QString& path)
{
    if (path.isEmpty() || path == QLatin1String(" "))
        return false;
    if (!hasWildcards(path))
        return QFileInfo::exists(path);
    const QFileInfo pattern(path);
    const QDir folder = pattern.dir();
    // Wildcards may stand only in the last part of the path; one in a folder name gives false.
    if (hasWildcards(folder.path()) || !folder.exists())
        return false;
    const QStringList matches = folder.entryList({pattern.fileName()},
                                                 QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return !matches.isEmpty();
}

QString WithFinalSeparator(const QString& folder)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QDir::separator();
}

qint64 FileSizeKb(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        throw FileError(QStringLiteral("Fisierul %1 nu exista.").arg(QDir::toNativeSeparators(path)));
    const double kb = double(info.size()) / 1024.0;
    // Two decimals, halves away from zero, on the binary product.
    const double product = kb * 100.0;
    const double whole = std::trunc(product);
    // Rounding twice matters: 1531 bytes are 1.495 KB, which becomes 1.50 and then 2, where a
    // single rounding would give 1.
    const double twoDecimals = (product - whole >= 0.5 ? whole + 1.0 : whole) / 100.0;
    // Then a whole number, an exact half going to the even one.
    const int savedMode = std::fegetround();
    // nearbyint follows the thread's current rounding mode, so it is set for this call and then
    // put back. 2.5 gives 2 and 3.5 gives 4.
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(twoDecimals);
    std::fesetround(savedMode);
    return qint64(rounded);
}

} // namespace tarvix
