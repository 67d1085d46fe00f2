/*
 * Reads, writes and compares dotted version numbers. One strict parser decides both whether a text
 * is a version and how two texts rank, so the two answers agree. A program's version can come from
 * a small text beside it or from a tagged text inside its bytes. A failed read gives an empty
 * text, which ranks below a real version, while a failed write throws.
 */
#include "VersionCompare.h"

#include "core/FileHelpers.h"
#include "core/ProgramVersion.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <optional>
#include <vector>

namespace tarvix::updater {

namespace {

// Parsing is all or nothing: "3.0.10" gives {3, 0, 10}, while "3..1", "3.1." and "3.x" give no
// list.
std::optional<std::vector<qulonglong>> parts(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    std::vector<qulonglong> numbers;
    for (const QString& part : trimmed.split(QLatin1Char('.'))) {
        if (part.isEmpty())
            return std::nullopt;
        // The digits are tested one by one because toULongLong alone would accept a plus sign or
        // blanks around the number.
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        }
        bool ok = false;
        const qulonglong n = part.toULongLong(&ok);
        // Digits alone still fail here when the number does not fit in 64 bits.
        if (!ok)
            return std::nullopt;
        numbers.push_back(n);
    }
    return numbers;
}

} // namespace

bool isVersion(const QString& text)
{
    return parts(text).has_value();
}

int compareVersions(const QString& first, const QString& second)
{
    const auto a = parts(first);
    const auto b = parts(second);
    if (!a || !b)
        return a ? 1 : (b ? -1 : 0);
    const size_t count = std::max(a->size(), b->size());
    for (size_t i = 0; i < count; ++i) {
        const qulonglong x = i < a->size() ? a->at(i) : 0;
        const qulonglong y = i < b->size() ? b->at(i) : 0;
        if (x != y)
            return x > y ? 1 : -1;
    }
    return 0;
}

QString versionMarkerPath(const QString& programFile)
{
    return programFile + QStringLiteral(".version");
}

QString readVersionMarker(const QString& programFile)
{
    QFile f(versionMarkerPath(programFile));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(f.read(256)).trimmed();
    return isVersion(text) ? text : QString();
}

void writeVersionMarker(const QString& programFile, const QString& version)
{
    QSaveFile f(versionMarkerPath(programFile));
    // QSaveFile replaces the marker at commit, so a write that fails earlier leaves the previous
    // marker whole.
    if (!f.open(QIODevice::WriteOnly) || f.write(version.toUtf8() + '\n') < 0 || !f.commit())
        throw FileError(QStringLiteral("Nu se poate scrie %1: %2").arg(f.fileName(), f.errorString()));
}

QString readEmbeddedVersion(const QString& programFile)
{
    QFile f(programFile);
    if (!f.open(QIODevice::ReadOnly) || f.size() == 0)
        return {};
    const uchar* bytes = f.map(0, f.size());
    if (!bytes)
        return {};
    const QByteArrayView all(reinterpret_cast<const char*>(bytes), f.size());
    const QByteArrayView tag("TARVIX-VERSIUNE-PROGRAM=");
    QString found;
    // The tag followed by a version and the text's end; the tag alone (as the reader itself
    // holds it) is skipped.
    for (qsizetype at = all.indexOf(tag); at >= 0 && found.isEmpty(); at = all.indexOf(tag, at + 1)) {
        const qsizetype start = at + tag.size();
        qsizetype end = start;
        while (end < all.size() && end - start < 64 && all[end] != '\0')
            ++end;
        const QString text = QString::fromLatin1(all.sliced(start, end - start));
        // The closing zero byte must come within 64 bytes of the tag; otherwise the search goes on
        // to the next tag.
        if (end < all.size() && all[end] == '\0' && isVersion(text))
            found = text;
    }
    f.unmap(const_cast<uchar*>(bytes));
    return found;
}

QString newerVersion(const QString& a, const QString& b)
{
    // A tie gives a, or the empty text when neither is a version.
    return compareVersions(a, b) >= 0 ? (isVersion(a) ? a : QString()) : b;
}

QString installedProgramVersion(const QString& programFile)
{
    return newerVersion(readVersionMarker(programFile), readEmbeddedVersion(programFile));
}

QString buildVersionMarker()
{
    return QStringLiteral("%1.%2.%3")
        .arg(ProgramVersion::majorNumber())
        .arg(ProgramVersion::minorNumber())
        .arg(ProgramVersion::revisionNumber());
}

int CompareFileVersions(const QString& first, const QString& second)
{
    return compareVersions(readVersionMarker(first), readVersionMarker(second));
}

} // namespace tarvix::updater
