#include "SaslPrep.h"

#include <QChar>
#include <QList>
#include <initializer_list>

namespace tarvix::db {

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

bool inRanges(char32_t c, std::initializer_list<Range> ranges)
{
    for (const Range& r : ranges) {
        if (c >= r.first && c <= r.last)
            return true;
    }
    return false;
}

// Non-ASCII spaces, mapped to a blank.
bool isNonAsciiSpace(char32_t c)
{
    return inRanges(c, {{0x00A0, 0x00A0}, {0x1680, 0x1680}, {0x2000, 0x200B}, {0x202F, 0x202F}, {0x205F, 0x205F},
                        {0x3000, 0x3000}});
}

// Characters commonly mapped to nothing.
bool isMappedToNothing(char32_t c)
{
    return inRanges(c, {{0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x1806, 0x1806}, {0x180B, 0x180D}, {0x200B, 0x200D},
                        {0x2060, 0x2060}, {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}});
}

bool isProhibited(char32_t c)
{
    if (isNonAsciiSpace(c))
        return true;
    // Controls, private use, non-characters, surrogates, unsuitable for plain text or
    // canonical representation, changing display or deprecated, tagging characters.
    if (inRanges(c, {{0x0000, 0x001F}, {0x007F, 0x009F}, {0x0340, 0x0341}, {0x06DD, 0x06DD}, {0x070F, 0x070F},
                     {0x180E, 0x180E}, {0x200C, 0x200F}, {0x2028, 0x202E}, {0x2060, 0x2063}, {0x206A, 0x206F},
                     {0x2FF0, 0x2FFB}, {0xD800, 0xF8FF}, {0xFDD0, 0xFDEF}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFD},
                     {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F}, {0xF0000, 0x10FFFF}}))
        return true;
    if ((c & 0xFFFE) == 0xFFFE)
        return true;
    // Unassigned in Unicode 3.2.
    const QChar::UnicodeVersion version = QChar::unicodeVersion(c);
    return version == QChar::Unicode_Unassigned || version > QChar::Unicode_3_2;
}

} // namespace

QByteArray SaslPrep::prepare(const QString& password)
{
    const QByteArray raw = password.toUtf8();
    bool ascii = true;
    for (char b : raw)
        ascii = ascii && (uchar(b) < 0x80);
    if (ascii)
        return raw;
    const std::optional<QString> prepared = normalise(password);
    if (!prepared || prepared->isEmpty())
        return raw;
    return prepared->toUtf8();
}

std::optional<QString> SaslPrep::normalise(const QString& text)
{
    QList<uint> mapped;
    for (uint c : text.toUcs4()) {
        if (isNonAsciiSpace(c))
            mapped << uint(' ');
        else if (!isMappedToNothing(c))
            mapped << c;
    }
    const QString normalised = QString::fromUcs4(reinterpret_cast<const char32_t*>(mapped.constData()), mapped.size())
                                   .normalized(QString::NormalizationForm_KC, QChar::Unicode_3_2);
    const QList<uint> points = normalised.toUcs4();

    bool rightToLeft = false;
    bool leftToRight = false;
    for (uint c : points) {
        if (isProhibited(c))
            return std::nullopt;
        const QChar::Direction d = QChar::direction(c);
        rightToLeft = rightToLeft || d == QChar::DirR || d == QChar::DirAL;
        leftToRight = leftToRight || d == QChar::DirL;
    }
    if (rightToLeft) {
        auto isRtl = [](uint c) {
            const QChar::Direction d = QChar::direction(c);
            return d == QChar::DirR || d == QChar::DirAL;
        };
        if (leftToRight || !isRtl(points.first()) || !isRtl(points.last()))
            return std::nullopt;
    }
    return normalised;
}

} // namespace tarvix::db
