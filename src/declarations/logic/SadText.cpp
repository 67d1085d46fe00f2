/*
 * Fits article texts to the declaration's fields: a greedy word wrap, a fixed set of three
 * description lines built on it, and an upper-casing that keeps the length. Trimming happens after
 * wrapping, so the blank that opens the first wrapped line still counts towards its width.
 */
#include "SadText.h"

namespace tarvix::declarations {

QStringList WrapText(const QString& text, int width)
{
    if (text.size() <= width)
        return {text};
    QStringList lines;
    QString line;
    const QStringList words = text.split(QLatin1Char(' '));
    for (const QString& word : words) {
        // With width 5, "ab cd ef" first makes " ab"; adding "cd" would need 6 characters, so "
        // ab" is stored and "cd" starts a line that grows to "cd ef".
        const QString candidate = line + QLatin1Char(' ') + word;
        if (candidate.size() <= width) {
            line = candidate;
        } else {
            lines << line;
            line = word;
        }
    }
    // The loop stores a line only when the next word does not fit, so the last one is still
    // pending here.
    lines << line;
    return lines;
}

namespace {

QString trimBlanksAndTabs(const QString& text)
{
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

QStringList sadDescriptionLines(const QString& text)
{
    const QStringList wrapped = WrapText(text, kSadDescriptionWidth);
    QStringList lines;
    for (int i = 0; i < 3; ++i)
        lines << (i < wrapped.size() ? trimBlanksAndTabs(wrapped.at(i)) : QString());
    return lines;
}

QString sadUpper(const QString& text)
{
    QString upper = text;
    for (qsizetype i = 0; i < upper.size(); ++i) {
        const QChar c = upper.at(i);
        // Half of a surrogate pair has no case of its own, so characters stored as pairs stay as
        // they are.
        if (!c.isSurrogate())
            upper[i] = c.toUpper();
    }
    return upper;
}

} // namespace tarvix::declarations
