#pragma once

#include <QString>

namespace tarvix {

// How texts compare without regard to case, the one rule for both engines and for rows held
// in memory: each text is taken in lower case (every letter Unicode knows a lower case for,
// ă â î ș ț and the older cedilla forms ş ţ among them; the cedilla and comma-below letters
// stay different letters), then compared by code point. PostgreSQL's case-insensitive text
// does the same; on SQLite the same rule is registered on every connection.
class TextFold {
public:
    static QString fold(const QString& text) { return text.toLower(); }
    // Whether the texts that fold as this one are exactly those that differ from it only in the
    // case of A-Z (what an ASCII-only case-insensitive comparison finds): true for a text of
    // ASCII characters other than k and K. The Kelvin sign is the one character outside ASCII
    // that folds to an ASCII text (to k); every other one folds to a text that is not ASCII.
    static bool asciiCaseDecides(const QString& text);
    // <0, 0 or >0.
    static int compare(const QString& a, const QString& b);
    static bool startsWith(const QString& text, const QString& prefix) { return fold(text).startsWith(fold(prefix)); }
    static bool contains(const QString& text, const QString& part) { return fold(text).contains(fold(part)); }
    // SQL LIKE without regard to case: "%" any run of characters, "_" one character, and the
    // escape character (none when null) makes the next character plain.
    static bool like(const QString& text, const QString& pattern, QChar escape = QChar());
};

} // namespace tarvix
