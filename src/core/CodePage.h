#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace tarvix {

// A character that the code page could not hold and that was written "?": where it stood in the
// text (counted in characters, a pair of surrogates being one) and the character itself.
// How the bytes of a text were read.
enum class TextEncoding {
    CodePage,        // the code page of the setting
    Utf8,            // UTF-8 without a byte-order mark
    Utf8Marked,      // UTF-8 after its byte-order mark
    Utf16LittleEndian, // UTF-16 after its byte-order mark FF FE
    Utf16BigEndian,  // UTF-16 after its byte-order mark FE FF
};

// A text as read from bytes and the encoding it was read in.
struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::CodePage;
};

struct UnencodableCharacter {
    qsizetype position = 0;
    char32_t character = 0;
    bool operator==(const UnencodableCharacter&) const = default;
};

// The single-byte code page of the text files the program exchanges (the setting `CodPagina`,
// Windows-1250 by default). Every character becomes exactly one byte, so a text's length in
// characters is its length in bytes once encoded.
class CodePage {
public:
    // The names the setting accepts: "1250", "1252", with or without "windows-" or "cp" before
    // them, in any letter case. nullopt for any other name.
    static std::optional<CodePage> named(const QString& name);
    static CodePage windows1250();

    // "windows-1250" or "windows-1252".
    QString name() const;

    struct Encoded {
        QByteArray bytes;
        QList<UnencodableCharacter> missing;
    };
    // Rule: characters 0 to 127 are their own byte; any other character becomes the byte that
    // holds it in the code page. The Romanian comma-below letters (ș ț Ș Ț) become the cedilla
    // forms (ş ţ Ş Ţ) when the code page holds those; any other character it lacks becomes "?"
    // and is listed. Nothing is replaced silently.
    Encoded encode(QStringView text) const;
    // The character the byte stands for; U+FFFD for a byte the code page leaves undefined.
    QChar decode(uchar byte) const;
    // The text the bytes stand for, one character per byte.
    QString decode(QByteArrayView bytes) const;

    // Rule: the text of a file's bytes, whoever wrote them. A UTF-8 (EF BB BF) or UTF-16 (FF FE,
    // FE FF) byte-order mark decides the encoding and is not part of the text; bytes without a
    // mark that are valid UTF-8 and hold a byte above 127 are UTF-8 (a text in a Windows code
    // page with letters beyond ASCII is almost never valid UTF-8); any other bytes are read in
    // this code page. Every text file the program reads goes through here.
    DecodedText decodeText(QByteArrayView bytes) const;
    // The text as bytes in the encoding it was read in: this code page as encode() writes it;
    // UTF-8 after its mark for any of the Unicode encodings, which holds every character.
    QByteArray encodeText(QStringView text, TextEncoding encoding) const;
    // What the user is told of the encoding: "UTF-8 cu marcaj BOM", "UTF-8 (fara marcaj)",
    // "UTF-16 LE cu marcaj BOM", "UTF-16 BE cu marcaj BOM", or this code page's name with
    // " (setarea CodPagina)".
    QString encodingName(TextEncoding encoding) const;
    // True when the bytes are well-formed UTF-8 (no overlong form, no surrogate, nothing past
    // U+10FFFF, no sequence cut short).
    static bool isValidUtf8(QByteArrayView bytes);

private:
    explicit CodePage(int number) : m_number(number) {}
    int m_number;
};

} // namespace tarvix
