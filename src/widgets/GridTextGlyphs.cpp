#include "GridTextGlyphs.h"

#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

namespace tarvix::ui {

namespace {

// A text laid out on one unbounded line, as a cell lays it out.
struct OneLine {
    QTextLayout layout;
    QTextLine line;
    OneLine(const QString& text, const QFont& font, QPaintDevice* device) : layout(text, font, device)
    {
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        line = layout.createLine();
        line.setLineWidth(1e6);
        layout.endLayout();
    }
};

// The one character beyond the Latin blocks learned: what ends a cut text.
constexpr char16_t kEllipsis = 0x2026;

bool isLearnable(char16_t c)
{
    // Printable characters of the Latin blocks: no controls, no combining marks, nothing
    // written right to left.
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0x0250 && c != 0xAD) || c == kEllipsis;
}

} // namespace

GridTextGlyphs::GridTextGlyphs(const QFont& font, const QString& ellipsis, qreal ellipsisWidth)
    : m_font(font), m_ellipsis(ellipsis), m_ellipsisWidth(ellipsisWidth), m_glyphs(kLimit + 1)
{
    m_usable = !font.underline() && !font.strikeOut() && !font.overline() && font.letterSpacing() == 0
        && font.wordSpacing() == 0 && font.capitalization() == QFont::MixedCase;
}

const GridTextGlyphs::Glyph& GridTextGlyphs::glyph(char16_t c)
{
    Glyph& known = m_glyphs[c == kEllipsis ? kLimit : c];
    if (known.state != Glyph::Unknown)
        return known;
    known.state = Glyph::Other;
    if (!isLearnable(c))
        return known;
    const OneLine shaped(QString(QChar(c)), m_font, m_device);
    const QList<QGlyphRun> runs = shaped.layout.glyphRuns();
    if (runs.size() != 1 || runs.first().glyphIndexes().size() != 1 || runs.first().glyphIndexes().first() == 0)
        return known;
    const QGlyphRun& run = runs.first();
    if (run.positions().first().x() != 0 || run.flags())
        return known;
    // Every character of a text drawn here comes from one face: the font's own.
    if (!m_faceKnown) {
        m_face = run.rawFont();
        m_ascent = shaped.line.ascent();
        m_height = shaped.line.height();
        m_faceKnown = true;
    } else if (!(run.rawFont() == m_face) || shaped.line.ascent() != m_ascent || shaped.line.height() != m_height) {
        return known;
    }
    if (run.positions().first().y() != m_ascent)
        return known;
    known.index = run.glyphIndexes().first();
    known.advance = shaped.line.naturalTextWidth();
    known.state = Glyph::Simple;
    return known;
}

bool GridTextGlyphs::pairIsSimple(char16_t a, char16_t b)
{
    const quint32 key = (quint32(a) << 16) | b;
    const auto found = m_pairs.constFind(key);
    if (found != m_pairs.cend())
        return *found;
    const QChar both[2] = {QChar(a), QChar(b)};
    const OneLine shaped(QString(both, 2), m_font, m_device);
    const QList<QGlyphRun> runs = shaped.layout.glyphRuns();
    bool simple = false;
    if (runs.size() == 1 && runs.first().rawFont() == m_face && !runs.first().flags()) {
        const QList<quint32> indexes = runs.first().glyphIndexes();
        const QList<QPointF> positions = runs.first().positions();
        const Glyph& first = glyph(a);
        const Glyph& second = glyph(b);
        simple = indexes.size() == 2 && indexes.at(0) == first.index && indexes.at(1) == second.index
            && positions.at(0) == QPointF(0, m_ascent) && positions.at(1) == QPointF(first.advance, m_ascent)
            && shaped.line.naturalTextWidth() == first.advance + second.advance;
    }
    m_pairs.insert(key, simple);
    return simple;
}

bool GridTextGlyphs::place(qsizetype at, char16_t c, char16_t previous, qreal& x)
{
    if (c >= kLimit && c != kEllipsis)
        return false;
    const Glyph& g = glyph(c);
    if (g.state != Glyph::Simple || (at > 0 && !pairIsSimple(previous, c)))
        return false;
    m_indexes[at] = g.index;
    m_positions[at] = QPointF(x, m_ascent);
    x += g.advance;
    return true;
}

bool GridTextGlyphs::draw(QPainter* painter, const QRect& rect, Qt::Alignment alignment, const QString& text)
{
    const QString& ellipsis = m_ellipsis;
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    m_device = painter->device();
    if (!m_usable || text.isEmpty() || text.back() == u' '
        || (horizontal != Qt::AlignLeft && horizontal != Qt::AlignRight && horizontal != Qt::AlignHCenter))
        return false;
    m_indexes.resize(text.size() + ellipsis.size());
    m_positions.resize(text.size() + ellipsis.size());
    // Advances are whole 64ths of a pixel: their sums are exact.
    qreal x = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!place(i, text.at(i).unicode(), i > 0 ? text.at(i - 1).unicode() : 0, x))
            return false;
    qsizetype count = text.size();
    if (x > rect.width()) {
        // Too wide: cut as the layout cuts it, before the first character whose end reaches the
        // room left for the ellipsis, and the ellipsis placed after the characters kept.
        if (text.size() < 3 || ellipsis.isEmpty())
            return false;
        const qreal room = rect.width() - m_ellipsisWidth;
        if (room < 0)
            return true;
        qsizetype kept = 0;
        while (kept < text.size() && (kept + 1 < text.size() ? m_positions.at(kept + 1).x() : x) < room)
            ++kept;
        x = kept < text.size() ? m_positions.at(kept).x() : x;
        for (qsizetype i = 0; i < ellipsis.size(); ++i) {
            const char16_t previous = i > 0 ? ellipsis.at(i - 1).unicode() : kept > 0 ? text.at(kept - 1).unicode() : 0;
            if (!place(kept + i, ellipsis.at(i).unicode(), previous, x))
                return false;
        }
        count = kept + ellipsis.size();
    }
    // Where the layout puts a line of this width, in 64ths of a pixel as it reckons.
    const qint64 room = qint64(rect.width()) * 64;
    const qint64 width = qRound64(x * 64);
    qint64 offset = 0;
    if (horizontal == Qt::AlignRight)
        offset = room - width;
    else if (horizontal == Qt::AlignHCenter)
        offset = (room - width) / 2;
    QGlyphRun run;
    run.setRawFont(m_face);
    run.setRawData(m_indexes.constData(), m_positions.constData(), int(count));
    painter->drawGlyphRun(QPointF(rect.left() + qreal(offset) / 64, rect.top() + (rect.height() - m_height) / 2), run);
    return true;
}

} // namespace tarvix::ui
