#include "Frm_Report.h"

#include "PrintProgress.h"

#include "database/procedures/ProcedureRegistry.h"
#include "reports/logic/ReportCatalogue.h"
#include "reports/logic/ReportRender.h"
#include "widgets/DesktopService.h"
#include "widgets/ExcelExport.h"
#include "widgets/MenuColours.h"
#include "widgets/MessageBox.h"
#include "widgets/PrinterChoice.h"
#include "widgets/ShowError.h"
#include "widgets/WaitCursor.h"

#include <QAction>

#include <algorithm>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStackedWidget>
#include <QStatusBar>

#include <functional>

namespace tarvix::reports {

namespace {

const QString kNoExcelTable =
    QStringLiteral("Raportul acesta nu are un tabel de date de exportat in Excel.\r\nFolositi \"Exporta PDF\" sau "
                   "\"Exporta HTML\".");

QAction* addItem(QMenu* menu, const char* name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

QMenu* addMenu(QMenuBar* bar, const char* name, const QString& caption)
{
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

} // namespace

Frm_Report::Frm_Report(QWidget* parent)
    : QMainWindow(parent),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("Frm_Report"));
    setWindowTitle(QStringLiteral("Tipariri"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowState(Qt::WindowMaximized);

    m_stack = new QStackedWidget(this);
    m_preview = new QPrintPreviewWidget(m_printer.get(), m_stack);
    m_preview->setObjectName(QStringLiteral("Report"));
    m_error = new QLabel(m_stack);
    m_error->setObjectName(QStringLiteral("ReportError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_stack->addWidget(m_preview);
    m_stack->addWidget(m_error);
    setCentralWidget(m_stack);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &Frm_Report::paintPreview);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusText"));
    statusBar()->addWidget(m_status, 1);

    QMenuBar* bar = menuBar();
    QMenu* print = addMenu(bar, "Tiparire", QStringLiteral("Tiparire"));
    connect(addItem(print, "Print", QStringLiteral("Tipareste")), &QAction::triggered, this, &Frm_Report::printReport);

    QMenu* exports = addMenu(bar, "Exporta", QStringLiteral("Exporta"));
    connect(addItem(exports, "ExportaHTML", QStringLiteral("Exporta HTML")), &QAction::triggered, this,
            [this] { exportReport(ExportKind::Html); });
    connect(addItem(exports, "ExportaPDF", QStringLiteral("Exporta PDF")), &QAction::triggered, this,
            [this] { exportReport(ExportKind::Pdf); });
    connect(addItem(exports, "Excel", QStringLiteral("Exporta Excel")), &QAction::triggered, this,
            &Frm_Report::exportExcel);

    // The four zoom modes, in the view menu and in the preview's own list (its context menu):
    // "Toata &Pagina|Latime &Pagina|&Doua Pagini|Toate Paginile".
    const std::function<void()> zoomModes[] = {
        [this] {
            m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
            m_preview->fitInView();
        },
        [this] {
            m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
            m_preview->fitToWidth();
        },
        [this] {
            m_preview->setViewMode(QPrintPreviewWidget::FacingPagesView);
            m_preview->fitInView();
        },
        [this] { m_preview->setViewMode(QPrintPreviewWidget::AllPagesView); }};
    QMenu* view = addMenu(bar, "Vizualizare", QStringLiteral("Vizualizare"));
    connect(addItem(view, "WholePage", QStringLiteral("Toata Pagina")), &QAction::triggered, this, zoomModes[0]);
    connect(addItem(view, "PageWith", QStringLiteral("Latime Pagina")), &QAction::triggered, this, zoomModes[1]);
    connect(addItem(view, "TwoPage", QStringLiteral("Doua Pagini")), &QAction::triggered, this, zoomModes[2]);
    connect(addItem(view, "ThumbnailPage", QStringLiteral("Toate Paginile")), &QAction::triggered, this, zoomModes[3]);
    auto* modes = new QMenu(this);
    modes->setObjectName(QStringLiteral("ZoomModes"));
    const QStringList modeNames = QStringLiteral("Toata &Pagina|Latime &Pagina|&Doua Pagini|Toate Paginile").split(u'|');
    for (int i = 0; i < modeNames.size(); ++i)
        connect(modes->addAction(modeNames.at(i)), &QAction::triggered, this, zoomModes[i]);
    m_preview->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_preview, &QWidget::customContextMenuRequested, modes,
            [this, modes](const QPoint& at) { modes->popup(m_preview->mapToGlobal(at)); });
    view->addSeparator()->setObjectName(QStringLiteral("des"));
    QMenu* zoom = view->addMenu(QStringLiteral("Marire-Micsorare"));
    zoom->setObjectName(QStringLiteral("Zoom"));
    for (const int percent : {150, 100, 75, 50, 25}) {
        QAction* item = zoom->addAction(QStringLiteral("%1 %").arg(percent));
        item->setObjectName(QStringLiteral("Zoom_%1").arg(percent));
        connect(item, &QAction::triggered, this, [this, percent] { m_preview->setZoomFactor(percent / 100.0); });
    }
    SetMenuBarColor(bar, 0xC6FFFF); // light yellow, &HC6FFFF&
}

Frm_Report::~Frm_Report() = default;

bool Frm_Report::apply(const Request& request)
{
    // A catalogue request opens the window modal, a built-in printout modeless; a window shown
    // the other way is hidden so that the registry shows it again as asked.
    const Qt::WindowModality modality = request.isCatalogue() ? Qt::ApplicationModal : Qt::NonModal;
    if (windowModality() != modality) {
        const bool shown = isVisible();
        if (shown)
            hide();
        setWindowModality(modality);
    }
    m_request = request;
    build();
    return true;
}

QString Frm_Report::statusText() const
{
    return m_status->text();
}

QString Frm_Report::failureText() const
{
    return m_stack->currentWidget() == m_error ? m_error->text() : QString();
}

void Frm_Report::build()
{
    ui::WaitCursor wait;
    m_layout.reset();
    m_excelSources.clear();
    m_exportBaseName.clear();
    m_stack->setCurrentWidget(m_preview);
    setWindowTitle(QStringLiteral("Tipariri"));

    const ReportSession session = ReportSession::current();
    try {
        std::optional<BuiltReport> built;
        if (m_request.isCatalogue())
            built = buildCatalogueReport(m_request, session, db::ProcedureRegistry::instance());
        else if (const ReportBuilder* builder = BuiltInReports::instance().find(m_request.code))
            built = (*builder)(m_request, session);
        // Any other code: an empty preview, and nothing to say.
        if (built) {
            if (!built->caption.isEmpty())
                setWindowTitle(built->caption);
            m_exportBaseName = built->exportBaseName;
            m_excelSources = built->excelSources;
            m_layout =
                std::make_unique<ReportLayout>(std::move(built->definition), std::move(built->data), session.locale);
        }
    } catch (const CatalogueError& e) {
        wait.restore();
        ui::MessageBox::show(e.message(), e.title(), ui::MessageBox::Icon::Error, ui::MessageBox::Buttons::Ok, this);
        showFailure(e.message());
    } catch (const std::exception& e) {
        wait.restore();
        if (m_request.isCatalogue())
            ui::showError(e, QString(), this);
        showFailure(ui::errorText(e));
    }
    render();
}

void Frm_Report::render()
{
    // Only the rendering is timed, by a clock that a midnight does not turn back.
    QElapsedTimer clock;
    clock.start();
    m_renderError.clear();
    m_preview->updatePreview();
    if (!m_renderError.isEmpty()) {
        ui::MessageBox::show(QStringLiteral("Error \r\n") + m_renderError, QString(), ui::MessageBox::Icon::None,
                             ui::MessageBox::Buttons::Ok, this);
        showFailure(m_renderError);
    }
    m_status->setText(timingLine(clock.elapsed(), QLocale()));
    m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
    m_preview->fitToWidth();
}

void Frm_Report::showFailure(const QString& text)
{
    m_error->setText(text);
    m_stack->setCurrentWidget(m_error);
}

void Frm_Report::paintPreview(QPrinter* printer)
{
    if (!m_layout)
        return;
    try {
        paintReport(*m_layout, *printer);
    } catch (const std::exception& e) {
        m_renderError = ui::errorText(e);
    }
}

void Frm_Report::printReport()
{
    if (!m_layout) {
        ui::MessageBox::show(QStringLiteral("Nu exista un raport de tiparit."), ui::MessageBox::titleMessage(),
                             ui::MessageBox::Icon::Information, ui::MessageBox::Buttons::Ok, this);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_layout->definition().title());
    if (!ui::ChoosePrinter(this, printer))
        return;
    printOn(printer);
}

int Frm_Report::printOn(QPrinter& printer)
{
    if (!m_layout)
        return 0;
    PrintProgress progress(printer, this);
    int pages = 0;
    try {
        pages = paintReport(*m_layout, printer, [&progress](int page) { return progress.printing(page); });
    } catch (const std::exception& e) {
        ui::showError(e, QString(), this);
    }
    return pages;
}

void Frm_Report::exportReport(ExportKind kind)
{
    QElapsedTimer clock;
    clock.start();
    if (!m_layout) {
        ui::MessageBox::show(QStringLiteral("Nu exista un raport de exportat."), ui::MessageBox::titleMessage(),
                             ui::MessageBox::Icon::Information, ui::MessageBox::Buttons::Ok, this);
        return;
    }
    ui::WaitCursor wait;
    QString path;
    try {
        path = reports::exportReport(*m_layout, kind, ReportSession::current().installationFolder, m_exportBaseName,
                                     QDate::currentDate());
    } catch (const std::exception& e) {
        // A failed export tells only its error.
        wait.restore();
        ui::showError(e, QString(), this);
        m_status->setText(exportTimingLine(kind, clock.elapsed(), QLocale()));
        return;
    }
    wait.restore();
    // The timing is the export's own: the time the question stays open does not count.
    const qint64 elapsed = clock.elapsed();
    const auto answer = ui::MessageBox::show(exportQuestion(path), ui::MessageBox::titleMessage(),
                                             ui::MessageBox::Icon::None, ui::MessageBox::Buttons::YesNoCancel, this);
    if (answer == ui::MessageBox::Answer::Yes && !ui::DesktopService::openFile(path))
        ui::MessageBox::error(QStringLiteral("Fisierul nu poate fi deschis: ") + path);
    m_status->setText(exportTimingLine(kind, elapsed, QLocale()));
}

void Frm_Report::exportExcel()
{
    // Each workbook is named after the report, like its HTML and PDF exports; a second one
    // of the same report gets its number.
    // A printout without a table of its own (a request, a letter) has nothing a workbook holds.
    if (std::none_of(m_excelSources.cbegin(), m_excelSources.cend(), [](const auto& rows) { return bool(rows); })) {
        ui::MessageBox::show(kNoExcelTable, ui::MessageBox::titleMessage(), ui::MessageBox::Icon::Information,
                             ui::MessageBox::Buttons::Ok, this);
        return;
    }
    const QString base = m_exportBaseName.isEmpty() ? QStringLiteral("Raport") : m_exportBaseName;
    QStringList written;
    int number = 0;
    for (const std::shared_ptr<const db::ResultSet>& rows : std::as_const(m_excelSources)) {
        if (!rows)
            continue;
        ++number;
        QString path;
        if (ui::ExportToExcel(*rows, this, number == 1 ? base : base + u'_' + QString::number(number), &path))
            written << QDir::toNativeSeparators(path);
    }
    if (!written.isEmpty())
        m_status->setText(QStringLiteral("Excel - ") + written.join(QStringLiteral("; ")));
}

} // namespace tarvix::reports
