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

bool isLearnable(char16_t c)
{
    // Printable characters of the Latin blocks: no controls, no combining marks, nothing
    // written right to left.
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0x0250 && c != 0xAD);
}

} // namespace

GridTextGlyphs::GridTextGlyphs(const QFont& font) : m_font(font), m_glyphs(kLimit)
{
    m_usable = !font.underline() && !font.strikeOut() && !font.overline() && font.letterSpacing() == 0
        && font.wordSpacing() == 0 && font.capitalization() == QFont::MixedCase;
}

const GridTextGlyphs::Glyph& GridTextGlyphs::glyph(char16_t c)
{
    Glyph& known = m_glyphs[c];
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
        const Glyph& first = m_glyphs[a];
        const Glyph& second = m_glyphs[b];
        simple = indexes.size() == 2 && indexes.at(0) == first.index && indexes.at(1) == second.index
            && positions.at(0) == QPointF(0, m_ascent) && positions.at(1) == QPointF(first.advance, m_ascent)
            && shaped.line.naturalTextWidth() == first.advance + second.advance;
    }
    m_pairs.insert(key, simple);
    return simple;
}

bool GridTextGlyphs::draw(QPainter* painter, const QRect& rect, Qt::Alignment alignment, const QString& text)
{
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    m_device = painter->device();
    if (!m_usable || text.isEmpty() || text.back() == u' '
        || (horizontal != Qt::AlignLeft && horizontal != Qt::AlignRight && horizontal != Qt::AlignHCenter))
        return false;
    m_indexes.resize(text.size());
    m_positions.resize(text.size());
    // Advances are whole 64ths of a pixel: their sums are exact.
    qreal x = 0;
    char16_t previous = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= kLimit)
            return false;
        const Glyph& g = glyph(c);
        if (g.state != Glyph::Simple || (i > 0 && !pairIsSimple(previous, c)))
            return false;
        m_indexes[i] = g.index;
        m_positions[i] = QPointF(x, m_ascent);
        x += g.advance;
        previous = c;
    }
    if (x > rect.width())
        return false;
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
    run.setRawData(m_indexes.constData(), m_positions.constData(), int(text.size()));
    painter->drawGlyphRun(QPointF(rect.left() + qreal(offset) / 64, rect.top() + (rect.height() - m_height) / 2), run);
    return true;
}

} // namespace tarvix::ui
