#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <vector>

class QPainter;
class QPaintDevice;
class QRect;

namespace tarvix::ui {

// Draws a one-line cell text that fits its cell from glyphs shaped once per character, without
// laying the text out: the pixels a QTextLayout of the whole text draws, for texts where that is
// certain. Each character is shaped alone once (its glyph, its advance), and each pair of
// neighbours once, to learn that the two shape as their own glyphs side by side (no kerning, no
// joined glyph). A text of such characters and pairs only, in the font's own face, is its
// characters' glyphs laid end to end. Other texts (any other character, a kerned pair, a face
// taken from another font, an underlined or spaced font, trailing spaces) are left to the
// layout. Shaping a text is most of what a new cell costs, and a jump shows a screen of them.
// One object serves one font on devices of one resolution.
class GridTextGlyphs {
public:
    // `ellipsis`, of the width `ellipsisWidth`, ends a cut text in this font.
    GridTextGlyphs(const QFont& font, const QString& ellipsis, qreal ellipsisWidth);

    // Draws `text` in `rect` at `alignment` (left, right or centred, centred vertically) and
    // returns true, or returns false and draws nothing when the text is not one this draws. A
    // text wider than the rectangle is cut with the ellipsis, as the cell's layout cuts it.
    bool draw(QPainter* painter, const QRect& rect, Qt::Alignment alignment, const QString& text);

private:
    struct Glyph {
        enum State : quint8 { Unknown, Simple, Other } state = Unknown;
        quint32 index = 0;
        qreal advance = 0;
    };
    const Glyph& glyph(char16_t c);
    bool pairIsSimple(char16_t a, char16_t b);
    // Places the glyph of `c` (after `previous`) at `at` of the run, at `x`, and moves `x` on.
    bool place(qsizetype at, char16_t c, char16_t previous, qreal& x);

    // Characters below this are learned (and the ellipsis, in the last place); any other goes
    // to the layout.
    static constexpr char16_t kLimit = 0x0250;
    QFont m_font;
    QString m_ellipsis;
    qreal m_ellipsisWidth = 0;
    QPaintDevice* m_device = nullptr; // the device of the paint under way
    bool m_usable = true;
    std::vector<Glyph> m_glyphs;
    QHash<quint32, bool> m_pairs;
    QRawFont m_face;
    bool m_faceKnown = false;
    qreal m_ascent = 0;
    qreal m_height = 0;
    QList<quint32> m_indexes;
    QList<QPointF> m_positions;
};

} // namespace tarvix::ui
