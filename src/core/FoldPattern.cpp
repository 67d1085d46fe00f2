#include "FoldPattern.h"

#include "TextFold.h"

#include <QChar>

namespace tarvix {

namespace {

using Token = FoldPattern::Token;

// The folded code points of a QString, one after another.
class FoldedText {
public:
    explicit FoldedText(const QString& text) : m_points(TextFold::fold(text).toUcs4()) {}
    bool atEnd(qsizetype at) const { return at >= m_points.size(); }
    // The code point at `at` and the position after it.
    char32_t take(qsizetype& at) const { return m_points.at(at++); }

private:
    QList<uint> m_points;
};

// UTF-8 bytes folded a code point at a time, as QString::toLower folds them: ASCII A-Z at once,
// every other character by its lower case. The one character whose lower case is two
// (U+0130, I with a dot above) and bytes that are no UTF-8 are left to the QString path, which
// turns them as QString::fromUtf8 does.
class FoldedUtf8 {
public:
    explicit FoldedUtf8(QByteArrayView text)
        : m_bytes(reinterpret_cast<const uchar*>(text.data())), m_size(text.size()) {}
    bool atEnd(qsizetype at) const { return at >= m_size; }
    char32_t take(qsizetype& at) const
    {
        const uchar b = m_bytes[at];
        if (b < 0x80) {
            ++at;
            return b >= 'A' && b <= 'Z' ? char32_t(b + ('a' - 'A')) : char32_t(b);
        }
        int length = 0;
        char32_t c = 0, least = 0;
        if ((b & 0xE0) == 0xC0) {
            length = 2, c = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3, c = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4, c = b & 0x07, least = 0x10000;
        } else {
            return invalid(at);
        }
        if (at + length > m_size)
            return invalid(at);
        for (int k = 1; k < length; ++k) {
            const uchar x = m_bytes[at + k];
            if ((x & 0xC0) != 0x80)
                return invalid(at);
            c = (c << 6) | (x & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c == 0x130)
            return invalid(at);
        at += length;
        return char32_t(QChar::toLower(uint(c)));
    }
    bool failed() const { return m_failed; }

private:
    char32_t invalid(qsizetype& at) const
    {
        m_failed = true;
        at = m_size;
        return 0;
    }

    const uchar* m_bytes;
    qsizetype m_size;
    mutable bool m_failed = false;
};

// Iterative with one backtrack point per "%", as the usual glob matcher.
template <typename Text>
bool matchTokens(const Text& text, const QList<Token>& tokens)
{
    qsizetype t = 0, p = 0;
    qsizetype starP = -1, starT = -1;
    while (!text.atEnd(t)) {
        if (p < tokens.size() && tokens.at(p).kind == Token::Any) {
            starP = ++p;
            starT = t;
            continue;
        }
        qsizetype after = t;
        const char32_t c = text.take(after);
        if (p < tokens.size() && (tokens.at(p).kind == Token::One || (tokens.at(p).kind == Token::Literal && tokens.at(p).c == c))) {
            ++p;
            t = after;
            continue;
        }
        if (starP < 0)
            return false;
        p = starP;
        text.take(starT);
        t = starT;
    }
    while (p < tokens.size() && tokens.at(p).kind == Token::Any)
        ++p;
    return p == tokens.size();
}

QList<Token> literals(const QString& text)
{
    QList<Token> tokens;
    for (const uint c : TextFold::fold(text).toUcs4())
        tokens.append({Token::Literal, char32_t(c)});
    return tokens;
}

} // namespace

FoldPattern FoldPattern::like(const QString& pattern, QChar escape)
{
    const QList<uint> p = TextFold::fold(pattern).toUcs4();
    const uint esc = escape.isNull() ? 0u : TextFold::fold(QString(escape)).toUcs4().value(0);
    FoldPattern out;
    out.m_tokens.reserve(p.size());
    for (qsizetype i = 0; i < p.size(); ++i) {
        const uint c = p.at(i);
        if (esc && c == esc && i + 1 < p.size())
            out.m_tokens.append({Token::Literal, char32_t(p.at(++i))});
        else if (c == U'%')
            out.m_tokens.append({Token::Any, 0});
        else if (c == U'_')
            out.m_tokens.append({Token::One, 0});
        else
            out.m_tokens.append({Token::Literal, char32_t(c)});
    }
    return out;
}

FoldPattern FoldPattern::contains(const QString& part)
{
    FoldPattern out;
    out.m_tokens = QList<Token>{{Token::Any, 0}} + literals(part) + QList<Token>{{Token::Any, 0}};
    return out;
}

FoldPattern FoldPattern::startsWith(const QString& prefix)
{
    FoldPattern out;
    out.m_tokens = literals(prefix) + QList<Token>{{Token::Any, 0}};
    return out;
}

bool FoldPattern::matches(const QString& text) const
{
    return matchTokens(FoldedText(text), m_tokens);
}

bool FoldPattern::matchesUtf8(QByteArrayView text) const
{
    const FoldedUtf8 folded(text);
    const bool matched = matchTokens(folded, m_tokens);
    if (!folded.failed())
        return matched;
    return matches(QString::fromUtf8(text));
}

} // namespace tarvix
