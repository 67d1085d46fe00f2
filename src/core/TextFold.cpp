#include "TextFold.h"

#include "FoldPattern.h"

#include <QList>
#include <algorithm>

namespace tarvix {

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
    return FoldPattern::like(pattern, escape).matches(text);
}

} // namespace tarvix
