#pragma once

#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;
class QPrintPreviewDialog;
class QWidget;

namespace tarvix::ui {

class DataGrid;

// The settings of a grid printout. The margins are in twips: left and right take 567 (1 cm),
// top and bottom the caller's two margins (the page header sits under the top one, the page
// footer over the bottom one). The zoom is the preview's first zoom factor in percent.
struct PrintGridOptions {
    QString windowCaption;   // the preview's caption: product name, "  REPORT - ", caption in capitals
    QString pageHeader;      // printed in bold on top of every page
    int orientation = 1;     // 1 portrait, 2 landscape
    int leftMarginTwips = 567;
    int rightMarginTwips = 567;
    int topMarginTwips = 500;
    int bottomMarginTwips = 200;
    int zoomPercent = 80;
    int footerTabs = 9;      // tab characters between the user name and the vendor contact block
    // Who printed and whom to call: the login name and the vendor's name and telephone.
    QString userName;
    QString vendorFirmName;
    QString vendorPhone;
    int year = 0;            // of the vendor notice; 0 the current year

    // The preview window's caption.
    QString previewTitle() const;
    // The page footer, "\p" and "\P" standing for the page number and the page count.
    QString footerTemplate() const;
    QPageLayout pageLayout() const;
};

// The print preview of every row of a grid, in its visible columns, on A4 paper, with the
// page header and footer of the options. The preview's menu reads "Setare Pagina",
// "Tipareste", "Iesire" and "Vizualizari" with "Marire" and "Micsorare"; from it the user
// prints, sets up the page and zooms. Returns when the preview closes. The grid on screen is
// not touched: the printout is drawn apart from it in "Times New Roman" without row colours.
void PrintGridPreview(const DataGrid& grid, const PrintGridOptions& options, QWidget* parent = nullptr);

// The same call with the arguments in the order the windows pass them: the two margins are
// the top and the bottom one.
void PrintGridPreview(const DataGrid& grid, const QString& windowCaption, const QString& pageHeader, int orientation,
                      int firstMarginTwips, int secondMarginTwips, int previewPercent, int footerTabs,
                      const QString& userName, const QString& vendorFirmName, const QString& vendorPhone,
                      QWidget* parent = nullptr);

// The printout's pages drawn on a device (a printer or a PDF writer) set up by the options.
// Returns the number of pages, 0 when nothing could be drawn.
int RenderGridPages(const DataGrid& grid, const PrintGridOptions& options, QPagedPaintDevice* device);

// The printout written to a PDF file. Returns the number of pages, 0 on failure.
int PrintGridToPdf(const DataGrid& grid, const PrintGridOptions& options, const QString& path);

// Gives a preview dialog the program's menu: "Setare Pagina", "Tipareste", "Iesire", and
// "Vizualizari" with "Marire" and "Micsorare" (object names PreviewPageSetup, PreviewPrint,
// PreviewExit, PreviewViews, PreviewZoomIn, PreviewZoomOut), and its first zoom factor.
void SetUpGridPreviewDialog(QPrintPreviewDialog& dialog, const PrintGridOptions& options);

} // namespace tarvix::ui
