#include "PrintGridPreview.h"

#include "DataGrid.h"
#include "GridPrintRenderer.h"
#include "GridPrintTable.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QLayout>
#include <QMenuBar>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace tarvix::ui {

namespace {

const QString kProductName = QStringLiteral("Tarvix");
constexpr int kPdfResolution = 300;

// One of the preview dialog's own actions, found by its text as Qt shows it (Romanian once the
// program's Qt strings are installed).
QAction* dialogAction(QPrintPreviewDialog& dialog, const char* qtText)
{
    const QString text = QCoreApplication::translate("QPrintPreviewDialog", qtText);
    for (QAction* action : dialog.findChildren<QAction*>()) {
        if (action->text().remove(u'&').compare(text, Qt::CaseInsensitive) == 0)
            return action;
    }
    return nullptr;
}

QAction* menuAction(QObject* owner, const QString& name, const QString& text, QAction* twin)
{
    auto* action = new QAction(text, owner);
    action->setObjectName(name);
    if (twin) {
        twin->setText(text);
        twin->setToolTip(text);
        QObject::connect(action, &QAction::triggered, twin, &QAction::trigger);
    }
    return action;
}

} // namespace

QString PrintGridOptions::previewTitle() const
{
    return kProductName + QStringLiteral("  REPORT - ") + windowCaption.toUpper();
}

QString PrintGridOptions::footerTemplate() const
{
    const int noticeYear = year > 0 ? year : QDate::currentDate().year();
    return QStringLiteral("Pagina : \\p din \\P") + QStringLiteral("   / User Name:") + userName
           + QString(std::max(0, footerTabs), u'\t') + QStringLiteral("Copyright 2004-") + QString::number(noticeYear)
           + QStringLiteral("   ") + vendorFirmName + QStringLiteral("  Tel: ") + vendorPhone;
}

QPageLayout PrintGridOptions::pageLayout() const
{
    // Twips are twentieths of a point.
    const QMarginsF margins(leftMarginTwips / 20.0, topMarginTwips / 20.0, rightMarginTwips / 20.0,
                            bottomMarginTwips / 20.0);
    return QPageLayout(QPageSize(QPageSize::A4), orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                       margins, QPageLayout::Point);
}

int RenderGridPages(const DataGrid& grid, const PrintGridOptions& options, QPagedPaintDevice* device)
{
    if (!device)
        return 0;
    const GridPrintRenderer renderer(GridPrintTable::fromGrid(grid), options.pageHeader, options.footerTemplate());
    return renderer.render(device);
}

int PrintGridToPdf(const DataGrid& grid, const PrintGridOptions& options, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(kPdfResolution);
    writer.setTitle(options.previewTitle());
    if (!writer.setPageLayout(options.pageLayout()))
        return 0;
    return RenderGridPages(grid, options, &writer);
}

void SetUpGridPreviewDialog(QPrintPreviewDialog& dialog, const PrintGridOptions& options)
{
    dialog.setWindowTitle(options.previewTitle());
    auto* bar = new QMenuBar(&dialog);
    bar->setObjectName(QStringLiteral("PreviewMenu"));
    bar->addAction(menuAction(bar, QStringLiteral("PreviewPageSetup"), QStringLiteral("Setare Pagina"),
                              dialogAction(dialog, "Page setup")));
    bar->addAction(menuAction(bar, QStringLiteral("PreviewPrint"), QStringLiteral("Tipareste"),
                              dialogAction(dialog, "Print")));
    QAction* exit = menuAction(bar, QStringLiteral("PreviewExit"), QStringLiteral("Iesire"), nullptr);
    QObject::connect(exit, &QAction::triggered, &dialog, &QDialog::reject);
    bar->addAction(exit);
    QMenu* views = bar->addMenu(QStringLiteral("Vizualizari"));
    views->setObjectName(QStringLiteral("PreviewViews"));
    views->addAction(menuAction(views, QStringLiteral("PreviewZoomIn"), QStringLiteral("Marire"),
                                dialogAction(dialog, "Zoom in")));
    views->addAction(menuAction(views, QStringLiteral("PreviewZoomOut"), QStringLiteral("Micsorare"),
                                dialogAction(dialog, "Zoom out")));
    if (dialog.layout())
        dialog.layout()->setMenuBar(bar);
    if (auto* preview = dialog.findChild<QPrintPreviewWidget*>())
        preview->setZoomFactor(options.zoomPercent / 100.0);
}

void PrintGridPreview(const DataGrid& grid, const PrintGridOptions& options, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(options.pageLayout());
    printer.setDocName(options.previewTitle());
    QPrintPreviewDialog dialog(&printer, parent);
    const GridPrintRenderer renderer(GridPrintTable::fromGrid(grid), options.pageHeader, options.footerTemplate());
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&renderer](QPrinter* target) { renderer.render(target); });
    SetUpGridPreviewDialog(dialog, options);
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

void PrintGridPreview(const DataGrid& grid, const QString& windowCaption, const QString& pageHeader, int orientation,
                      int firstMarginTwips, int secondMarginTwips, int previewPercent, int footerTabs,
                      const QString& userName, const QString& vendorFirmName, const QString& vendorPhone,
                      QWidget* parent)
{
    PrintGridOptions options;
    options.windowCaption = windowCaption;
    options.pageHeader = pageHeader;
    options.orientation = orientation;
    options.topMarginTwips = firstMarginTwips;
    options.bottomMarginTwips = secondMarginTwips;
    options.zoomPercent = previewPercent;
    options.footerTabs = footerTabs;
    options.userName = userName;
    options.vendorFirmName = vendorFirmName;
    options.vendorPhone = vendorPhone;
    PrintGridPreview(grid, options, parent);
}

} // namespace tarvix::ui
