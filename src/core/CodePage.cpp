#include "CodePage.h"

#include <QHash>
#include <QStringDecoder>

#include <array>

namespace tarvix {

namespace {

using HighHalf = std::array<char16_t, 128>;

// The characters of the bytes 0x80 to 0xFF; 0 where the code page defines none.
constexpr HighHalf kWindows1250 = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0000, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};
constexpr HighHalf kWindows1252 = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x017D, 0x0000,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

const HighHalf& highHalfOf(int number)
{
    return number == 1252 ? kWindows1252 : kWindows1250;
}

const QHash<char32_t, uchar>& bytesOf(int number)
{
    static const auto build = [](const HighHalf& half) {
        QHash<char32_t, uchar> bytes;
        for (int i = 0; i < 128; ++i)
            if (half[size_t(i)] != 0)
                bytes.insert(half[size_t(i)], uchar(0x80 + i));
        return bytes;
    };
    static const QHash<char32_t, uchar> cp1250 = build(kWindows1250);
    static const QHash<char32_t, uchar> cp1252 = build(kWindows1252);
    return number == 1252 ? cp1252 : cp1250;
}

// The comma-below letters and the cedilla forms older code pages hold in their place.
char32_t cedillaFormOf(char32_t c)
{
    switch (c) {
    case 0x0219: return 0x015F; // ș -> ş
    case 0x021B: return 0x0163; // ț -> ţ
    case 0x0218: return 0x015E; // Ș -> Ş
    case 0x021A: return 0x0162; // Ț -> Ţ
    default: return 0;
    }
}

} // namespace

std::optional<CodePage> CodePage::named(const QString& name)
{
    QString n = name.trimmed().toLower();
    if (n.startsWith(QLatin1String("windows-")))
        n = n.mid(8);
    else if (n.startsWith(QLatin1String("cp")))
        n = n.mid(2);
    if (n == QLatin1String("1250"))
        return CodePage(1250);
    if (n == QLatin1String("1252"))
        return CodePage(1252);
    return std::nullopt;
}

CodePage CodePage::windows1250()
{
    return CodePage(1250);
}

QString CodePage::name() const
{
    return QStringLiteral("windows-%1").arg(m_number);
}

CodePage::Encoded CodePage::encode(QStringView text) const
{
    Encoded out;
    out.bytes.reserve(text.size());
    const QHash<char32_t, uchar>& bytes = bytesOf(m_number);
    qsizetype position = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++position) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (c < 0x80) {
            out.bytes.append(char(c));
            continue;
        }
        auto found = bytes.constFind(c);
        if (found == bytes.constEnd()) {
            if (const char32_t cedilla = cedillaFormOf(c))
                found = bytes.constFind(cedilla);
        }
        if (found != bytes.constEnd()) {
            out.bytes.append(char(*found));
        } else {
            out.bytes.append('?');
            out.missing.append({position, c});
        }
    }
    return out;
}

QChar CodePage::decode(uchar byte) const
{
    if (byte < 0x80)
        return QChar(byte);
    const char16_t c = highHalfOf(m_number)[size_t(byte - 0x80)];
    return c == 0 ? QChar(QChar::ReplacementCharacter) : QChar(c);
}

QString CodePage::decode(QByteArrayView bytes) const
{
    const HighHalf& half = highHalfOf(m_number);
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char b : bytes) {
        const auto byte = uchar(b);
        if (byte < 0x80) {
            *out++ = QChar(byte);
        } else {
            const char16_t c = half[size_t(byte - 0x80)];
            *out++ = c == 0 ? QChar(QChar::ReplacementCharacter) : QChar(c);
        }
    }
    return text;
}

bool CodePage::isValidUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const uchar b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        char32_t c = 0;
        char32_t least = 0;
        if ((b & 0xE0) == 0xC0) {
            more = 1;
            c = b & 0x1F;
            least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            more = 2;
            c = b & 0x0F;
            least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            more = 3;
            c = b & 0x07;
            least = 0x10000;
        } else {
            return false;
        }
        if (n - i <= more)
            return false;
        for (int k = 1; k <= more; ++k) {
            const uchar next = p[i + k];
            if ((next & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (next & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

DecodedText CodePage::decodeText(QByteArrayView bytes) const
{
    const auto starts = [&](std::initializer_list<uchar> mark) {
        if (bytes.size() < qsizetype(mark.size()))
            return false;
        qsizetype i = 0;
        for (const uchar m : mark)
            if (uchar(bytes[i++]) != m)
                return false;
        return true;
    };
    if (starts({0xEF, 0xBB, 0xBF}))
        return {QString::fromUtf8(bytes.sliced(3)), TextEncoding::Utf8Marked};
    if (starts({0xFF, 0xFE}) || starts({0xFE, 0xFF})) {
        const bool little = uchar(bytes[0]) == 0xFF;
        QStringDecoder decoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless);
        QString text = decoder.decode(bytes.sliced(2));
        return {text, little ? TextEncoding::Utf16LittleEndian : TextEncoding::Utf16BigEndian};
    }
    bool high = false;
    for (const char b : bytes) {
        if (uchar(b) >= 0x80) {
            high = true;
            break;
        }
    }
    if (high && isValidUtf8(bytes))
        return {QString::fromUtf8(bytes), TextEncoding::Utf8};
    return {decode(bytes), TextEncoding::CodePage};
}

QByteArray CodePage::encodeText(QStringView text, TextEncoding encoding) const
{
    if (encoding == TextEncoding::CodePage)
        return encode(text).bytes;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QString CodePage::encodingName(TextEncoding encoding) const
{
    switch (encoding) {
    case TextEncoding::Utf8Marked:
        return QStringLiteral("UTF-8 cu marcaj BOM");
    case TextEncoding::Utf8:
        return QStringLiteral("UTF-8 (fara marcaj)");
    case TextEncoding::Utf16LittleEndian:
        return QStringLiteral("UTF-16 LE cu marcaj BOM");
    case TextEncoding::Utf16BigEndian:
        return QStringLiteral("UTF-16 BE cu marcaj BOM");
    case TextEncoding::CodePage:
        break;
    }
    return name() + QStringLiteral(" (setarea CodPagina)");
}

} // namespace tarvix
