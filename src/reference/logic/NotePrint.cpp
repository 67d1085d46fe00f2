#include "NotePrint.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>

#include <memory>

namespace tarvix {

int NotePrint::print(const QTextDocument& document, QPagedPaintDevice& device, int leftTwips, int topTwips,
                     int rightTwips, int bottomTwips)
{
    // Twips are twentieths of a point. A device that cannot keep margins this narrow keeps
    // its own, and the text stays inside what it can print.
    device.setPageMargins(QMarginsF(leftTwips / 20.0, topTwips / 20.0, rightTwips / 20.0, bottomTwips / 20.0),
                          QPageLayout::Point);
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    const QSizeF body(device.width(), device.height());
    const int pages = paintPages(document, painter, body, [&device] { return device.newPage(); });
    painter.end();
    return pages;
}

int NotePrint::paintPages(const QTextDocument& document, QPainter& painter, const QSizeF& body,
                          const std::function<bool()>& newPage)
{
    if (body.width() <= 0 || body.height() <= 0)
        return 0;
    // A copy laid out for the device, so that the document on screen keeps its own layout.
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->setDefaultFont(document.defaultFont());
    copy->documentLayout()->setPaintDevice(painter.device());
    copy->setDocumentMargin(0);
    QTextFrameFormat frame = copy->rootFrame()->frameFormat();
    frame.setBorder(0);
    frame.setPadding(0);
    copy->rootFrame()->setFrameFormat(frame);
    copy->setPageSize(body);

    QAbstractTextDocumentLayout* layout = copy->documentLayout();
    const int pages = copy->pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !newPage())
            return page;
        const QRectF view(0, page * body.height(), body.width(), body.height());
        painter.save();
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black);
        layout->draw(&painter, context);
        painter.restore();
    }
    return pages;
}

} // namespace tarvix
