#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace tarvix {

// A LIKE pattern, a part to contain or a beginning, folded once and matched without regard to
// case exactly as TextFold matches it (each text taken in lower case, compared by code point):
// on a QString, or on a text's UTF-8 bytes as an engine hands them over, without a QString.
class FoldPattern {
public:
    // SQL LIKE: "%" any run of characters, "_" one character, the escape character (none when
    // null) makes the next character plain.
    static FoldPattern like(const QString& pattern, QChar escape = QChar());
    static FoldPattern contains(const QString& part);
    static FoldPattern startsWith(const QString& prefix);

    bool matches(const QString& text) const;
    // The same answer as matches(QString::fromUtf8(text)).
    bool matchesUtf8(QByteArrayView text) const;

    // One pattern position: a literal character, any single character, or any run.
    struct Token {
        enum Kind { Literal, One, Any } kind;
        char32_t c;
    };

private:
    QList<Token> m_tokens;
};

} // namespace tarvix
