/*
 * Turns a table of texts into painted pages. render() opens a painter on the device, has layout()
 * measure everything and settle the page breaks, then calls paintPage() for each planned page,
 * which ends by passing the footer to paintFooter(). Measuring and painting must agree on fonts,
 * widths and padding, because nothing is measured again to check that a row still fits. Since all
 * breaks are known before painting starts, the first footer can already give the number of pages.
 */
#include "GridPrintRenderer.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace tarvix::ui {

namespace {

const QString kFontFamily = QStringLiteral("Times New Roman");
constexpr int kTableFontPoints = 9;
constexpr int kHeaderFontPoints = 12;
constexpr int kFooterFontPoints = 7;

} // namespace

// Measurements for one device, in its pixels. rowHeights runs parallel to the table's rows, and
// pages holds indexes into both.
struct GridPrintRenderer::Layout {
    QFont headerFont;
    QFont headingFont;
    QFont cellFont;
    QFont footerFont;
    int padding = 0;
    int headerHeight = 0;
    int headingHeight = 0;
    int footerHeight = 0;
    QList<int> widths;
    QList<int> rowHeights;
    QList<QList<int>> pages; // row numbers of each page
};

GridPrintRenderer::GridPrintRenderer(GridPrintTable table, QString pageHeader, QString footerTemplate)
    : m_table(std::move(table)), m_header(std::move(pageHeader)), m_footer(std::move(footerTemplate))
{
}

// The replacement is case-sensitive, which keeps the two marks apart: for page 2 of 5, "\p / \P"
// becomes "2 / 5".
QString GridPrintRenderer::footerText(const QString& footerTemplate, int page, int pages)
{
    QString text = footerTemplate;
    text.replace(QLatin1String("\\p"), QString::number(page));
    text.replace(QLatin1String("\\P"), QString::number(pages));
    return text;
}

GridPrintRenderer::Layout GridPrintRenderer::layout(QPainter& painter, const QRect& area, int dpi) const
{
    Layout l;
    QPaintDevice* device = painter.device();
    // Tying the fonts to the device resolves their point sizes at its resolution, so the measured
    // heights hold when painting.
    l.cellFont = QFont(QFont(kFontFamily, kTableFontPoints), device);
    l.headingFont = l.cellFont;
    l.headingFont.setBold(true);
    l.headerFont = QFont(QFont(kFontFamily, kHeaderFontPoints), device);
    l.headerFont.setBold(true);
    l.footerFont = QFont(QFont(kFontFamily, kFooterFontPoints), device);
    // One point in device pixels: 600 dpi gives 8, and below 72 dpi the lower bound keeps it at 1.
    l.padding = std::max(1, dpi / 72);

    int total = 0;
    for (const int w : m_table.widthsTwips)
        total += std::max(0, w) * dpi / 1440;
    // Columns are only ever narrowed. With 6000 pixels of columns on a 4500 pixel page the factor
    // is 0.75, so 2880 twips at 600 dpi, 1200 pixels, become 900.
    const double scale = total > area.width() ? double(area.width()) / total : 1.0;
    for (const int w : m_table.widthsTwips)
        l.widths << int(std::max(0, w) * dpi / 1440 * scale);

    // Wraps the text within the width less the padding on both sides, the same inset the cells are
    // painted with. The very tall rectangle lets it grow downwards, and a blank replaces empty
    // text so that it still measures one line.
    auto textHeight = [&](const QFont& font, int width, const QString& text) {
        const QFontMetrics metrics(font, device);
        const QRect bound = metrics.boundingRect(QRect(0, 0, std::max(1, width - 2 * l.padding), 100000),
                                                 Qt::TextWordWrap, text.isEmpty() ? QStringLiteral(" ") : text);
        return bound.height() + 2 * l.padding;
    };
    l.headerHeight = m_header.isEmpty() ? 0 : textHeight(l.headerFont, area.width(), m_header) + l.padding * 4;
    l.footerHeight = QFontMetrics(l.footerFont, device).height() + l.padding * 4;
    for (int c = 0; c < m_table.captions.size(); ++c)
        l.headingHeight = std::max(l.headingHeight, textHeight(l.headingFont, l.widths.at(c), m_table.captions.at(c)));
    for (const QStringList& row : m_table.rows) {
        int height = textHeight(l.cellFont, area.width(), QString());
        for (int c = 0; c < row.size() && c < l.widths.size(); ++c)
            height = std::max(height, textHeight(l.cellFont, l.widths.at(c), row.at(c)));
        l.rowHeights << height;
    }

    const int room = area.height() - l.headerHeight - l.headingHeight - l.footerHeight;
    QList<int> page;
    int used = 0;
    for (int r = 0; r < l.rowHeights.size(); ++r) {
        // The isEmpty() test lets a row taller than the room start on a fresh page without leaving
        // an empty one before it. With room for 100 and three rows of 40, rows 0 and 1 share a
        // page and row 2 opens the next.
        if (!page.isEmpty() && used + l.rowHeights.at(r) > room) {
            l.pages << page;
            page.clear();
            used = 0;
        }
        page << r;
        used += l.rowHeights.at(r);
    }
    // Added even when empty, so a table without rows still prints one page with header, headings
    // and footer.
    l.pages << page;
    return l;
}

void GridPrintRenderer::paintPage(QPainter& painter, const Layout& l, const QRect& area, int page) const
{
    painter.setPen(Qt::black);
    painter.setFont(l.headerFont);
    painter.drawText(QRect(area.left(), area.top(), area.width(), l.headerHeight), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     m_header);

    // Width 0 gives a line one device pixel wide. A rectangle's outline reaches one pixel past its
    // width and height, so neighbouring cells share a border.
    const QPen grid(Qt::black, 0);
    int y = area.top() + l.headerHeight;
    int x = area.left();
    painter.setFont(l.headingFont);
    for (int c = 0; c < m_table.captions.size(); ++c) {
        const QRect cell(x, y, l.widths.at(c), l.headingHeight);
        painter.setPen(grid);
        painter.drawRect(cell);
        painter.drawText(cell.adjusted(l.padding, l.padding, -l.padding, -l.padding),
                         Qt::AlignCenter | Qt::TextWordWrap, m_table.captions.at(c));
        x += l.widths.at(c);
    }
    y += l.headingHeight;

    painter.setFont(l.cellFont);
    for (const int r : l.pages.at(page)) {
        const QStringList& row = m_table.rows.at(r);
        x = area.left();
        for (int c = 0; c < row.size() && c < l.widths.size(); ++c) {
            const QRect cell(x, y, l.widths.at(c), l.rowHeights.at(r));
            painter.drawRect(cell);
            if (m_table.checkBoxes.value(c)) {
                const int side = std::min(cell.height(), QFontMetrics(l.cellFont, painter.device()).height()) - 2 * l.padding;
                const QRect box(cell.center().x() - side / 2, cell.center().y() - side / 2, side, side);
                painter.drawRect(box);
                // Any text at all means ticked; it is shown as a cross and not printed itself.
                if (!row.at(c).isEmpty()) {
                    painter.drawLine(box.topLeft(), box.bottomRight());
                    painter.drawLine(box.topRight(), box.bottomLeft());
                }
            } else {
                const Qt::Alignment align = m_table.alignments.value(c, Qt::AlignLeft) | Qt::AlignVCenter;
                painter.drawText(cell.adjusted(l.padding, l.padding, -l.padding, -l.padding),
                                 int(align) | Qt::TextWordWrap, row.at(c));
            }
            x += l.widths.at(c);
        }
        y += l.rowHeights.at(r);
    }

    paintFooter(painter, l, area, footerText(m_footer, page + 1, int(l.pages.size())));
}

void GridPrintRenderer::paintFooter(QPainter& painter, const Layout& l, const QRect& area, const QString& text) const
{
    // Each tab moves on to the next half-inch stop; a part that would run past the right
    // edge ends at it instead.
    painter.setFont(l.footerFont);
    const QFontMetrics metrics(l.footerFont, painter.device());
    const int stop = std::max(1, painter.device()->logicalDpiX() / 2);
    const int top = area.bottom() - l.footerHeight + 1;
    int x = 0;
    const QStringList parts = text.split(u'\t');
    for (int i = 0; i < parts.size(); ++i) {
        // A part that ends exactly on a stop still moves on: with stops every 300 pixels, 250 goes
        // to 300 and 300 to 600.
        if (i > 0)
            x = (x / stop + 1) * stop;
        const int width = metrics.horizontalAdvance(parts.at(i));
        const int left = std::max(0, std::min(x, area.width() - width));
        painter.drawText(QRect(area.left() + left, top, area.width() - left, l.footerHeight),
                         Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, parts.at(i));
        x = left + width;
    }
}

int GridPrintRenderer::render(QPagedPaintDevice* device) const
{
    if (!device)
        return 0;
    QPainter painter;
    if (!painter.begin(device))
        return 0;
    const QRect area(0, 0, device->width(), device->height());
    // Needs the painter already begun, because layout() takes the device for its fonts from it.
    const Layout l = layout(painter, area, device->logicalDpiY());
    for (int page = 0; page < l.pages.size(); ++page) {
        if (page > 0)
            device->newPage();
        paintPage(painter, l, area, page);
    }
    painter.end();
    return int(l.pages.size());
}

} // namespace tarvix::ui
