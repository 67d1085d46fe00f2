#pragma once

#include "GridPrintTable.h"

#include <QRect>
#include <QString>

class QPagedPaintDevice;
class QPainter;

namespace tarvix::ui {

// Paints a grid's printout on the pages of a printer or a PDF file: on every page the page
// header (bold, centred), the column headings, as many rows as fit (each row as tall as its
// longest text needs) and the page footer in "Times New Roman" 7 points, in which "\p"
// stands for the page number and "\P" for the number of pages. Cells are printed in
// "Times New Roman" without row colours; columns keep their widths, all narrowed alike when
// they are wider than the page.
class GridPrintRenderer {
public:
    GridPrintRenderer(GridPrintTable table, QString pageHeader, QString footerTemplate);

    // Paints every page, starting on the device's current page. Returns the number of pages,
    // 0 when the device cannot be painted on.
    int render(QPagedPaintDevice* device) const;

    static QString footerText(const QString& footerTemplate, int page, int pages);

private:
    struct Layout;
    Layout layout(QPainter& painter, const QRect& area, int dpi) const;
    void paintPage(QPainter& painter, const Layout& layout, const QRect& area, int page) const;
    void paintFooter(QPainter& painter, const Layout& layout, const QRect& area, const QString& text) const;

    GridPrintTable m_table;
    QString m_header;
    QString m_footer;
};

} // namespace tarvix::ui
