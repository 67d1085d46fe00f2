#include "ReportPickerWindow.h"

#include "reports/logic/ReportRequest.h"

#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/Guarded.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/WaitCursor.h"
#include "widgets/WindowRegistry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>

namespace tarvix::reports {

namespace {

// Columns of the list of reports.
enum PickerColumn { PickerName = 0, PickerDescription = 2, PickerId = 3 };

} // namespace

ReportPickerWindow::ReportPickerWindow(ReportPickerRule rule, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_rule(std::move(rule))
{
    setObjectName(m_rule.window);
    setWindowTitle(QStringLiteral("Selectie Raport"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips(4680), ui::twips(3675));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    m_reports = ui::placeTwips(new ui::LookupCombo(this), QStringLiteral("Combo_Reports"), 120, 120, 2655, 315);
    m_reports->setListField(PickerName);
    m_reports->setBoundField(PickerId);
    m_description = ui::placeTwips(new QPlainTextEdit(this), QStringLiteral("Txt_description"), 120, 540, 4455, 2055);
    m_description->setReadOnly(true);
    m_description->setStyleSheet(QStringLiteral("QPlainTextEdit { color: #000080; background: white; }"));
    m_reportId = ui::placeTwips(new QLineEdit(this), QStringLiteral("Txt_REP_ID"), 2880, 120, 1000, 315);
    m_reportId->setVisible(false);
    m_run = ui::placeTwips(new ui::CommandButton(QStringLiteral("Deschide Raport"), this), QStringLiteral("Cmd_Report"),
                           1200, 2700, 2295, 495);
    m_run->setPlain(0x0080FF80);
    connect(m_reports, &ui::LookupCombo::valueChanged, this, &ReportPickerWindow::reportChosen);
    connect(m_run, &ui::CommandButton::clicked, this, &ReportPickerWindow::runReport);
}

void ReportPickerWindow::take(const PickerRowSource& selectedRow)
{
    m_selectedRow = selectedRow;
    if (m_loaded)
        return;
    m_loaded = true;
    loadReports();
}

void ReportPickerWindow::loadReports()
{
    const std::optional<PickerRow> row = m_selectedRow ? m_selectedRow() : std::nullopt;
    ui::guarded([&] { m_reports->setRows(pickerReports(commonDatabase(), m_rule, row)); });
    m_reports->setColumns({QStringLiteral("Raport"), QStringLiteral("Descriere")}, {2000, 3500}, {2, 3, 4, 5});
    m_reports->setValue(QVariant());
}

void ReportPickerWindow::reportChosen()
{
    const QVariant id = m_reports->value();
    m_description->setPlainText(m_reports->valueField(PickerDescription).toString());
    m_reportId->setText(id.isNull() ? QString() : id.toString());
}

void ReportPickerWindow::runReport()
{
    const std::optional<int> chosen = pickerReportId(m_reportId->text());
    if (!chosen) {
        ui::MessageBox::show(QStringLiteral("Alegeti raportul: numarul raportului lipseste sau nu este un numar."),
                             ui::MessageBox::titleMessage(), ui::MessageBox::Icon::Error);
        return;
    }
    const std::optional<PickerRow> row = m_selectedRow ? m_selectedRow() : std::nullopt;
    if (!row) {
        ui::MessageBox::show(QStringLiteral("Selectati un document"), ui::MessageBox::titleMessage(),
                             ui::MessageBox::Icon::Error);
        return;
    }
    m_run->setEnabled(false);
    const PickerRun run = m_rule.run(*chosen, *row);
    // Every required value is checked, each missing one with its message.
    bool missing = false;
    for (const RequiredValue& required : run.required)
        missing = ui::CheckRequired(required.value, required.label, ui::ShowRequiredMessage) || missing;
    if (missing)
        return;
    ui::WaitCursor wait;
    if (QWidget* report =
            ui::WindowRegistry::instance().open(ReportRequest::catalogue(run.reportNumber, run.parameters)))
        report->installEventFilter(this);
}

bool ReportPickerWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The report window closes: the picker offers its command again.
    if (event->type() == QEvent::Close) {
        m_run->setEnabled(true);
        watched->removeEventFilter(this);
    }
    return QWidget::eventFilter(watched, event);
}

void ReportPickerWindow::changeEvent(QEvent* event)
{
    // The report window closed (or the user came back): the command is offered again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_run->setEnabled(true);
    QWidget::changeEvent(event);
}

Frm_Intrari_Report::Frm_Intrari_Report(QWidget* parent) : ReportPickerWindow(entryReportPicker(), parent)
{
}

Frm_Iesiri_Report::Frm_Iesiri_Report(QWidget* parent) : ReportPickerWindow(deliveryReportPicker(), parent)
{
}

Frm_Deblocari_Report::Frm_Deblocari_Report(QWidget* parent) : ReportPickerWindow(dvotReportPicker(), parent)
{
}

Frm_Deblocari_DVE_Report::Frm_Deblocari_DVE_Report(QWidget* parent) : ReportPickerWindow(dveReportPicker(), parent)
{
}

void registerReportPickers(ui::WindowRegistry& registry)
{
    registry.registerWindow<Frm_Intrari_Report>();
    registry.registerWindow<Frm_Iesiri_Report>();
    registry.registerWindow<Frm_Deblocari_Report>();
    registry.registerWindow<Frm_Deblocari_DVE_Report>();
}

} // namespace tarvix::reports
