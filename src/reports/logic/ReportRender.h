#pragma once

#include "ReportLayout.h"

#include <QImage>
#include <QString>

#include <functional>

class QIODevice;
class QPagedPaintDevice;
class QPainter;

namespace tarvix::reports {

// Paints one laid-out page; the painter's unit is the twip, its origin the page's top left
// corner (the callers below scale it to their device).
void paintPage(QPainter& painter, const LayoutPage& page);

// Lays the report out and paints it page after page on a paged device (a QPdfWriter, the
// printer, the preview's pages), each page as it is laid out: the device's page takes the
// definition's paper size and orientation without margins. `beforePage`, when given, hears of
// each page (from 1) before it is painted; when it answers false that page and the ones after
// it are not painted. Returns the number of pages painted.
// Throws std::runtime_error when the device cannot be painted on.
int paintReport(const ReportLayout& layout, QPagedPaintDevice& device,
                const std::function<bool(int page)>& beforePage = {});

// The report as a PDF file; throws std::runtime_error when the file cannot be written.
int writePdf(const ReportLayout& layout, const QString& path);

// The report as one HTML document of positioned pages, the same pages and texts as the PDF
// (pictures written into it). Throws std::runtime_error when the file cannot be written.
int writeHtml(const ReportLayout& layout, QIODevice& out);
int writeHtml(const ReportLayout& layout, const QString& path);

// One page as a picture at `dotsPerInch`, white behind it (a preview's page).
QImage pageImage(const LayoutPage& page, const PageSetup& setup, double dotsPerInch);

} // namespace tarvix::reports
