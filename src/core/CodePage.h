#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace tarvix {

// A character that the code page could not hold and that was written "?": where it stood in the
// text (counted in characters, a pair of surrogates being one) and the character itself.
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

private:
    explicit CodePage(int number) : m_number(number) {}
    int m_number;
};

} // namespace tarvix
