/*
 * Translates a field's font and alignment settings into the Qt font and text flags used to measure
 * and draw it.
 */
#include "ReportFieldStyle.h"

#include "core/Twips.h"

#include <algorithm>
#include <cmath>

namespace tarvix::reports {

QFont fieldFont(const FieldFont& f)
{
    QFont font(f.family);
    // A point is 20 twips, so 9 points become 180 pixels. QFont refuses a pixel size of zero,
    // hence the least of 1.
    font.setPixelSize(std::max(1, int(std::lround(f.points * twipsPerPoint))));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    // Hinting would fit the glyphs to a device's pixels and could change their widths, and with
    // them the line breaks.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

int fieldTextFlags(const ReportField& field)
{
    int flags = Qt::TextWordWrap;
    switch (field.align) {
    case HorizontalAlign::Left:
        flags |= Qt::AlignLeft;
        break;
    case HorizontalAlign::Center:
        flags |= Qt::AlignHCenter;
        break;
    case HorizontalAlign::Right:
        flags |= Qt::AlignRight;
        break;
    }
    switch (field.verticalAlign) {
    case VerticalAlign::Top:
        flags |= Qt::AlignTop;
        break;
    case VerticalAlign::Middle:
        flags |= Qt::AlignVCenter;
        break;
    case VerticalAlign::Bottom:
        flags |= Qt::AlignBottom;
        break;
    }
    return flags;
}

} // namespace tarvix::reports
