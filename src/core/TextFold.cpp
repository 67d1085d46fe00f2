#include "TextFold.h"

#include <QList>
#include <algorithm>

namespace tarvix {

namespace {

// One pattern position: a literal character, any single character, or any run.
struct Token {
    enum Kind { Literal, One, Any } kind;
    uint c;
};

bool matchFrom(const QList<uint>& text, qsizetype t, const QList<Token>& tokens, qsizetype p)
{
    // Iterative with one backtrack point per "%", as the usual glob matcher.
    qsizetype starP = -1, starT = -1;
    while (t < text.size()) {
        if (p < tokens.size() && tokens.at(p).kind == Token::Any) {
            starP = ++p;
            starT = t;
            continue;
        }
        if (p < tokens.size()
            && (tokens.at(p).kind == Token::One || (tokens.at(p).kind == Token::Literal && tokens.at(p).c == text.at(t)))) {
            ++p;
            ++t;
            continue;
        }
        if (starP < 0)
            return false;
        p = starP;
        t = ++starT;
    }
    while (p < tokens.size() && tokens.at(p).kind == Token::Any)
        ++p;
    return p == tokens.size();
}

} // namespace

int TextFold::compare(const QString& a, const QString& b)
{
    // While both are ASCII, folding is A-Z to a-z: compare in place. Folding goes character by
    // character, so from the first other character on the rest decides.
    const qsizetype common = std::min(a.size(), b.size());
    qsizetype i = 0;
    for (; i < common; ++i) {
        char16_t ca = a.at(i).unicode(), cb = b.at(i).unicode();
        if (ca >= 0x80 || cb >= 0x80)
            break;
        if (ca >= u'A' && ca <= u'Z')
            ca = char16_t(ca + (u'a' - u'A'));
        if (cb >= u'A' && cb <= u'Z')
            cb = char16_t(cb + (u'a' - u'A'));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (i == common)
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    const QList<uint> x = fold(a.mid(i)).toUcs4(), y = fold(b.mid(i)).toUcs4();
    const qsizetype n = std::min(x.size(), y.size());
    for (qsizetype k = 0; k < n; ++k)
        if (x.at(k) != y.at(k))
            return x.at(k) < y.at(k) ? -1 : 1;
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

bool TextFold::asciiCaseDecides(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80 || c == u'k' || c == u'K')
            return false;
    return true;
}

bool TextFold::like(const QString& text, const QString& pattern, QChar escape)
{
    const QList<uint> p = fold(pattern).toUcs4();
    const uint esc = escape.isNull() ? 0u : fold(QString(escape)).toUcs4().value(0);
    QList<Token> tokens;
    tokens.reserve(p.size());
    for (qsizetype i = 0; i < p.size(); ++i) {
        const uint c = p.at(i);
        if (esc && c == esc && i + 1 < p.size())
            tokens.append({Token::Literal, p.at(++i)});
        else if (c == U'%')
            tokens.append({Token::Any, 0});
        else if (c == U'_')
            tokens.append({Token::One, 0});
        else
            tokens.append({Token::Literal, c});
    }
    return matchFrom(fold(text).toUcs4(), 0, tokens, 0);
}

} // namespace tarvix
