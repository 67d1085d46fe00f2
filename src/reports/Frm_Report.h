#pragma once

#include "reports/logic/BuiltInReports.h"
#include "reports/logic/ReportExport.h"
#include "reports/logic/ReportRequest.h"

#include <QMainWindow>

#include <memory>

class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QStackedWidget;

namespace tarvix::reports {

// The report window "Tipariri": shows a catalogue report or a built-in printout in a paged
// preview (object "Report"), with the menus "Tiparire" (Print), "Exporta" (ExportaHTML,
// ExportaPDF, Excel) and "Vizualizare" (WholePage, PageWith, TwoPage, ThumbnailPage and the
// zooms Zoom_150 … Zoom_25), and the timing line in its status text ("StatusText").
//
// It copies its request when it loads, so a later request or a closed requester never changes
// the report it shows; a new request while it is open builds the report again. A report that
// cannot be built shows its error in place of the preview ("ReportError"); a catalogue error
// is also told in a message box.
class Frm_Report : public QMainWindow {
    Q_OBJECT
public:
    using Request = ReportRequest;

    explicit Frm_Report(QWidget* parent = nullptr);
    ~Frm_Report() override;

    // Copies the request, builds and renders the report. Always accepts: a failure is shown.
    bool apply(const Request& request);
    // The request the window shows (its own copy).
    const Request& request() const { return m_request; }
    // The report shown; nullptr when there is none (an unknown code, a failed build).
    const ReportLayout* layout() const { return m_layout.get(); }
    QString statusText() const;
    // The text shown instead of the preview when the build failed; empty otherwise.
    QString failureText() const;

    // The menu commands.
    void printReport();
    // Prints the report on a chosen printer, the progress window ("Tiparesc...") showing each
    // page; "Renunta" stops after the page at hand. Returns the pages printed.
    int printOn(QPrinter& printer);
    void exportReport(ExportKind kind);
    void exportExcel();

private:
    void build();
    void render();
    void showFailure(const QString& text);
    void paintPreview(QPrinter* printer);

    Request m_request;
    std::unique_ptr<ReportLayout> m_layout;
    QString m_exportBaseName;
    QList<std::shared_ptr<const db::ResultSet>> m_excelSources;
    QString m_renderError;

    std::unique_ptr<QPrinter> m_printer;
    QStackedWidget* m_stack = nullptr;
    QPrintPreviewWidget* m_preview = nullptr;
    QLabel* m_error = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace tarvix::reports
