#include "RegisterPeriodDialog.h"
#include "core/DisplayFormat.h"

#include "reports/logic/ReportRequest.h"

#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/GridValueParser.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/WaitCursor.h"
#include "widgets/WindowRegistry.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

namespace tarvix::reports {

namespace {

// A period date as the user types it, in the locale's notation (or d.M.yyyy, d/M/yyyy, ISO).
std::optional<QDate> typedPeriodDate(const QString& text)
{
    const auto date = ui::GridValueParser::parse(text, ui::GridValueKind::Date, QLocale());
    if (!date || !date->toDate().isValid())
        return std::nullopt;
    return date->toDate();
}

} // namespace

RegisterPeriodDialog::RegisterPeriodDialog(RegisterKind kind, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_kind(kind)
{
    setObjectName(windowName(kind));
    setWindowTitle(QStringLiteral("Selectie perioada raport"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips(4680), ui::twips(3135));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    auto* startLabel = ui::placeTwips(new QLabel(QStringLiteral("Data inceput :"), this), QStringLiteral("Label1"), 600,
                                      840, 1335, 255);
    m_start = ui::placeTwips(new QLineEdit(this), QStringLiteral("TXT_DataInceput"), 2040, 840, 1815, 285);
    auto* endLabel = ui::placeTwips(new QLabel(QStringLiteral("Data sfarsit :"), this), QStringLiteral("Label2"), 600,
                                    1200, 1335, 255);
    m_end = ui::placeTwips(new QLineEdit(this), QStringLiteral("TXT_DataSfarsit"), 2040, 1200, 1815, 285);
    // Today's date in the locale's short notation; the start stays empty.
    m_end->setText(DisplayFormat::shortDate(QDate::currentDate()));
    auto* ok =
        ui::placeTwips(new ui::CommandButton(QStringLiteral("OK"), this),
                       kind == RegisterKind::Packaging ? QStringLiteral("Cmd_OK") : QStringLiteral("Cmd_BunuriPrimite"),
                       1440, 2160, 1935, 375);
    ok->setPlain(0x0080FF80);
    for (QWidget* w : {static_cast<QWidget*>(startLabel), static_cast<QWidget*>(endLabel), static_cast<QWidget*>(ok)})
        w->setFont(bold);
    setTabOrder(m_start, m_end);
    setTabOrder(m_end, ok);
    connect(ok, &ui::CommandButton::clicked, this, &RegisterPeriodDialog::confirm);
}

QString RegisterPeriodDialog::windowName(RegisterKind kind)
{
    return kind == RegisterKind::Packaging ? QStringLiteral("Frm_Selectie_Ambalaje")
                                           : QStringLiteral("Frm_Selectie_Raport_UE");
}

std::optional<RegisterPeriod> RegisterPeriodDialog::readPeriod() const
{
    // Both boxes are checked, the end first, so that each missing one has its message.
    const bool endMissing = ui::CheckRequired(m_end->text(), QStringLiteral("Data sfarsit"), ui::ShowRequiredMessage);
    const bool startMissing =
        ui::CheckRequired(m_start->text(), QStringLiteral("Data de inceput"), ui::ShowRequiredMessage);
    if (endMissing || startMissing)
        return std::nullopt;
    // A text that is no date is refused here, with its box's name, instead of failing in the
    // report window.
    const std::optional<QDate> end = typedPeriodDate(m_end->text());
    if (!end)
        ui::MessageBox::error(QStringLiteral("Data sfarsit : data nu este valida"));
    const std::optional<QDate> start = typedPeriodDate(m_start->text());
    if (!start)
        ui::MessageBox::error(QStringLiteral("Data de inceput : data nu este valida"));
    if (!start || !end)
        return std::nullopt;
    return RegisterPeriod{m_start->text(), m_end->text(), *start, *end};
}

void RegisterPeriodDialog::confirm()
{
    const std::optional<RegisterPeriod> period = readPeriod();
    if (!period)
        return;
    ui::WaitCursor wait;
    ui::WindowRegistry::instance().open(ReportRequest::builtIn(registerCode(m_kind), registerPayload(*period)));
}

void registerRegisterWindows(ui::WindowRegistry& registry)
{
    for (const RegisterKind kind : {RegisterKind::Packaging, RegisterKind::GoodsReceived})
        registry.registerFactory(RegisterPeriodDialog::windowName(kind),
                                 [kind]() -> QWidget* { return new RegisterPeriodDialog(kind); });
}

} // namespace tarvix::reports
