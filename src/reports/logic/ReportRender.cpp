/*
 * Turns a laid-out report into output: a PDF, pages on a paged device, an HTML document or a
 * picture of one page. The whole-report writers pass a callback to ReportLayout::run and handle
 * each page as it arrives, so they need not collect the pages first. Device and image output meet
 * in paintPage, which works in twips, so its callers scale the painter beforehand. HTML takes a
 * path of its own and states the same rectangles in points. pictureRect places pictures for both
 * paths, so a change there shows in all the outputs.
 */
#include "ReportRender.h"
#include "ReportFieldStyle.h"

#include "core/Twips.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tarvix::reports {

namespace {

// The item's box less the field's four margins, in twips. Pictures and texts are placed in it,
// while the border is drawn on the full box.
QRect innerRect(const LayoutItem& item)
{
    const ReportField& f = *item.field;
    return item.rect.adjusted(f.marginLeft, f.marginTop, -f.marginRight, -f.marginBottom);
}

// A picture fitted into its box without changing its proportions, placed as the field aligns.
QRectF pictureRect(const LayoutItem& item)
{
    // The scaled size touches the box on at least one side. A 400 x 400 picture in a box of 2000 x
    // 1000 becomes 1000 x 1000, and centring it puts its left edge 500 twips into the box.
    const QRect box = innerRect(item);
    QSizeF size = QSizeF(item.picture.size()).scaled(QSizeF(box.size()), Qt::KeepAspectRatio);
    const ReportField& f = *item.field;
    // QRect::right() is left + width - 1, so the 1 is added back to reach the true edge. With left
    // 0, width 100 and a picture 60 wide, x is 99 + 1 - 60 = 40 and the picture ends at 100. The
    // bottom edge below works the same way.
    const qreal x = f.align == HorizontalAlign::Left ? box.left()
        : f.align == HorizontalAlign::Center         ? box.left() + (box.width() - size.width()) / 2
                                                     : box.right() + 1 - size.width();
    const qreal y = f.verticalAlign == VerticalAlign::Top ? box.top()
        : f.verticalAlign == VerticalAlign::Middle        ? box.top() + (box.height() - size.height()) / 2
                                                          : box.bottom() + 1 - size.height();
    return QRectF(QPointF(x, y), size);
}

// Gives the device the report's paper, without margins, so that the painter's origin is the corner
// of the sheet. It must run before the painter begins, because beginning opens the first page with
// the layout then in force.
void preparePage(QPagedPaintDevice& device, const PageSetup& setup)
{
    // The device's paper stands upright and turns for a page wider than tall.
    const int width = setup.pageWidth();
    const int height = setup.pageHeight();
    // The shorter side is passed as the width and the orientation turns the sheet. A page of 16838
    // x 11906 twips is thus upright paper of about 595.3 x 841.9 points, set to landscape.
    // ExactMatch keeps Qt from replacing the size with a standard one close to it.
    const QPageSize size(QSizeF(std::min(width, height) / twipsPerPoint, std::max(width, height) / twipsPerPoint),
                         QPageSize::Point, QString(), QPageSize::ExactMatch);
    device.setPageLayout(QPageLayout(size, width > height ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Point));
}

// Escaping comes first: in the other order the <br> tags would themselves be escaped and appear as
// text.
QString htmlText(const QString& text)
{
    return text.toHtmlEscaped().replace(u'\n', QLatin1String("<br>"));
}

// A twip is a twentieth of a point, so 240 gives "12.00pt".
QString points(int twipValue)
{
    return QString::number(twipValue / twipsPerPoint, 'f', 2) + QLatin1String("pt");
}

} // namespace

void paintPage(QPainter& painter, const LayoutPage& page)
{
    // Fonts are built once per field and page. The key is the field's address, so the fields must
    // stay in place while the page is painted.
    QHash<const ReportField*, QFont> fonts;
    for (const LayoutItem& item : page.items) {
        if (!item.field)
            continue;
        const ReportField& f = *item.field;
        // Picture, text and border are drawn in this order, so a border lies over the content of
        // its own item, and later items lie over earlier ones.
        if (!item.picture.isNull())
            painter.drawImage(pictureRect(item), item.picture);
        if (!item.text.isEmpty()) {
            auto font = fonts.constFind(&f);
            if (font == fonts.cend())
                font = fonts.insert(&f, fieldFont(f.font));
            painter.setFont(*font);
            painter.setPen(Qt::black);
            painter.drawText(innerRect(item), fieldTextFlags(f), item.text);
        }
        if (f.border) {
            // The pen is 15 twips wide, which is 0.75 point, the width the HTML border also has.
            painter.setPen(QPen(Qt::black, 15));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(item.rect);
        }
    }
}

// Keeps one painter open for all the pages. The count returned leaves out refused pages: when
// beforePage answers false for page 3, the result is 2.
int paintReport(const ReportLayout& layout, QPagedPaintDevice& device, const std::function<bool(int page)>& beforePage)
{
    preparePage(device, layout.definition().page);
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error("Raportul nu poate fi desenat pe dispozitivul ales");
    // Device dots per twip. At 1200 dots per inch this is 1200 / 1440, about 0.83, and the two
    // axes may differ on a printer.
    const double scaleX = device.logicalDpiX() / double(twipsPerInch);
    const double scaleY = device.logicalDpiY() / double(twipsPerInch);
    bool first = true;
    int painted = 0;
    bool stopped = false;
    layout.run([&](LayoutPage&& page) {
        // The callback returns nothing to the layout, so a refusal cannot end the run. The flag
        // drops every later page instead, and beforePage is not asked again.
        if (stopped || (beforePage && !beforePage(painted + 1))) {
            stopped = true;
            return;
        }
        ++painted;
        // Beginning the painter has already opened the first page; a new page here for it too
        // would leave a blank sheet in front.
        if (!first)
            device.newPage();
        first = false;
        // The scale multiplies the current transform, so without save and restore each page would
        // come out smaller or larger than the one before.
        painter.save();
        painter.scale(scaleX, scaleY);
        paintPage(painter, page);
        painter.restore();
    });
    if (!painter.end())
        throw std::runtime_error("Raportul nu a putut fi terminat pe dispozitivul ales");
    return painted;
}

int writePdf(const ReportLayout& layout, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(
            QStringLiteral("Fisierul %1 nu poate fi scris: %2").arg(path, file.errorString()).toStdString());
    QPdfWriter writer(&file);
    // The resolution has to be set before painting starts, since paintReport derives its scale
    // from it.
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("Tarvix"));
    writer.setTitle(layout.definition().title());
    const int count = paintReport(layout, writer);
    // paintReport has ended the painter, so the document is complete here. Closing writes out what
    // is still buffered, which is why the error is read only afterwards.
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(
            QStringLiteral("Fisierul %1 nu poate fi scris: %2").arg(path, file.errorString()).toStdString());
    return count;
}

// Writes the head, then one positioned block per page, then the end tags. Each page's markup is
// put together in memory and written before the next is handled. Boxes count padding and border in
// their size (border-box), so a field covers the same rectangle as on paper.
int writeHtml(const ReportLayout& layout, QIODevice& out)
{
    const PageSetup& setup = layout.definition().page;
    QHash<qint64, QByteArray> pictures; // each picture encoded once
    auto write = [&out](const QString& text) {
        if (out.write(text.toUtf8()) < 0)
            throw std::runtime_error(
                QStringLiteral("Fisierul HTML nu poate fi scris: %1").arg(out.errorString()).toStdString());
    };
    write(QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
                         "<style>body{background:#808080;margin:0}"
                         ".page{position:relative;background:#fff;margin:12pt auto;overflow:hidden}"
                         ".page div{position:absolute;overflow:hidden;box-sizing:border-box;white-space:pre-wrap}"
                         ".page img{position:absolute}</style></head><body>\n")
              .arg(layout.definition().title().toHtmlEscaped()));
    const int count = layout.run([&](LayoutPage&& page) {
        QString html = QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
                           .arg(points(setup.pageWidth()), points(setup.pageHeight()));
        for (const LayoutItem& item : page.items) {
            const ReportField& f = *item.field;
            if (!item.picture.isNull()) {
                // Copies of a QImage that share their data have the same cache key, so a logo
                // repeated on fifty pages is compressed once. Its base64 text is still written
                // into each page.
                auto encoded = pictures.constFind(item.picture.cacheKey());
                if (encoded == pictures.cend()) {
                    QByteArray png;
                    QBuffer buffer(&png);
                    buffer.open(QIODevice::WriteOnly);
                    item.picture.save(&buffer, "PNG");
                    encoded = pictures.insert(item.picture.cacheKey(), png.toBase64());
                }
                const QRectF r = pictureRect(item);
                // points() takes whole twips, so the fractions left by scaling are dropped, less
                // than a twentieth of a point each.
                html += QStringLiteral(
                            "<img style=\"left:%1;top:%2;width:%3;height:%4\" src=\"data:image/png;base64,%5\">\n")
                            .arg(points(int(r.left())), points(int(r.top())), points(int(r.width())),
                                 points(int(r.height())), QString::fromLatin1(*encoded));
            }
            // An item with only a picture needs no text box, whereas an empty field with a border
            // still has its frame drawn.
            if (item.text.isEmpty() && !f.border)
                continue;
            const QString align = f.align == HorizontalAlign::Left ? QStringLiteral("left")
                : f.align == HorizontalAlign::Center               ? QStringLiteral("center")
                                                                   : QStringLiteral("right");
            const QString vertical = f.verticalAlign == VerticalAlign::Top ? QStringLiteral("flex-start")
                : f.verticalAlign == VerticalAlign::Middle                 ? QStringLiteral("center")
                                                                           : QStringLiteral("flex-end");
            // The calls fill the lowest numbered places first: nine values, then the font size as
            // %10, then %11 to %17. The printed text goes in with the last call, which replaces
            // its places in one pass, so a text containing "%1" is kept as written. The box is a
            // flex column, so justify-content sets the vertical position.
            html +=
                QStringLiteral("<div style=\"left:%1;top:%2;width:%3;height:%4;padding:%5 %6 %7 %8;"
                               "font-family:'%9';font-size:%10pt;%11%12%13text-align:%14;display:flex;"
                               "flex-direction:column;justify-content:%15%16\"><span>%17</span></div>\n")
                    .arg(points(item.rect.left()), points(item.rect.top()), points(item.rect.width()),
                         points(item.rect.height()), points(f.marginTop), points(f.marginRight), points(f.marginBottom),
                         points(f.marginLeft), f.font.family.toHtmlEscaped())
                    .arg(f.font.points)
                    .arg(f.font.bold ? QStringLiteral("font-weight:bold;") : QString(),
                         f.font.italic ? QStringLiteral("font-style:italic;") : QString(),
                         f.font.underline ? QStringLiteral("text-decoration:underline;") : QString(), align, vertical,
                         f.border ? QStringLiteral(";border:0.75pt solid #000") : QString(), htmlText(item.text));
        }
        html += QStringLiteral("</div>\n");
        write(html);
    });
    write(QStringLiteral("</body></html>\n"));
    return count;
}

int writeHtml(const ReportLayout& layout, const QString& path)
{
    // QSaveFile writes to a temporary file and puts it in place on commit. If the layout or a
    // write throws, commit is not reached and an existing file keeps its content.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(
            QStringLiteral("Fisierul %1 nu poate fi scris: %2").arg(path, file.errorString()).toStdString());
    const int count = writeHtml(layout, file);
    if (!file.commit())
        throw std::runtime_error(
            QStringLiteral("Fisierul %1 nu poate fi scris: %2").arg(path, file.errorString()).toStdString());
    return count;
}

QImage pageImage(const LayoutPage& page, const PageSetup& setup, double dotsPerInch)
{
    // Rounded up so that a part of a dot at the edge is kept: 11906 twips at 96 dots per inch are
    // 793.7 dots, giving 794. The minimum of 1 below avoids a null image, which cannot be painted
    // on.
    const int width = int(std::ceil(twipsToDotsF(setup.pageWidth(), dotsPerInch)));
    const int height = int(std::ceil(twipsToDotsF(setup.pageHeight(), dotsPerInch)));
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    // A new QImage has undefined content, so it must be filled before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(dotsPerInch / twipsPerInch, dotsPerInch / twipsPerInch);
    paintPage(painter, page);
    return image;
}

} // namespace tarvix::reports
