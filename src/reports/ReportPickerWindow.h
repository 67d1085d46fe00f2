#pragma once

#include "reports/logic/ReportPicker.h"
#include "reports/logic/ReportPickerRequest.h"

#include <QWidget>
#include "firmui/FirmWindow.h"

class QLineEdit;
class QPlainTextEdit;

namespace tarvix::ui {
class CommandButton;
class LookupCombo;
class WindowRegistry;
} // namespace tarvix::ui

namespace tarvix::reports {

// "Selectie Raport": a list window's report picker. It lists the catalogue reports offered
// under its window name (loaded once, when the picker loads), shows the chosen one's
// description, and "Deschide Raport" runs it for the row selected in its list at that moment,
// with the parameters its rule gives, in the report window. It stays open after a report.
class ReportPickerWindow : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    ReportPickerWindow(ReportPickerRule rule, QWidget* parent = nullptr);

    // "Deschide Raport".
    void runReport();

protected:
    // The list's row source; the list of reports is built on the first request only.
    void take(const PickerRowSource& selectedRow);
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadReports();
    void reportChosen();

    ReportPickerRule m_rule;
    PickerRowSource m_selectedRow;
    bool m_loaded = false;
    ui::LookupCombo* m_reports = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QLineEdit* m_reportId = nullptr;
    ui::CommandButton* m_run = nullptr;
};

// The entry list's picker.
class Frm_Intrari_Report : public ReportPickerWindow {
    Q_OBJECT
public:
    using Request = EntryReportPickerRequest;
    explicit Frm_Intrari_Report(QWidget* parent = nullptr);
    void apply(const Request& request) { take(request.selectedRow); }
};

// The delivery list's picker; its list of reports follows the closed state of the delivery
// selected when it loads.
class Frm_Iesiri_Report : public ReportPickerWindow {
    Q_OBJECT
public:
    using Request = DeliveryReportPickerRequest;
    explicit Frm_Iesiri_Report(QWidget* parent = nullptr);
    void apply(const Request& request) { take(request.selectedRow); }
};

// The discharge registers' pickers.
class Frm_Deblocari_Report : public ReportPickerWindow {
    Q_OBJECT
public:
    using Request = DvotReportPickerRequest;
    explicit Frm_Deblocari_Report(QWidget* parent = nullptr);
    void apply(const Request& request) { take(request.selectedRow); }
};

class Frm_Deblocari_DVE_Report : public ReportPickerWindow {
    Q_OBJECT
public:
    using Request = DveReportPickerRequest;
    explicit Frm_Deblocari_DVE_Report(QWidget* parent = nullptr);
    void apply(const Request& request) { take(request.selectedRow); }
};

void registerReportPickers(ui::WindowRegistry& registry);

} // namespace tarvix::reports
