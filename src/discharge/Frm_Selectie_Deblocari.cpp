/*
 * Collects an optional year, month and regime and opens one of two registers with them. The flag
 * taken from the request by apply() steers everything after it: which years, months and regimes
 * are offered, and which register confirm() opens. The year and regime lists are filled once in
 * apply(), while the month list depends on the year and is rebuilt through the event filter when
 * the year box loses focus. Empty boxes travel on as 0 or an empty string.
 */
#include "Frm_Selectie_Deblocari.h"

#include "DischargeRegisterWindow.h"
#include "discharge/logic/DischargeDeadlinesRequest.h"
#include "discharge/logic/SelectionLists.h"
#include "widgets/CommandButton.h"
#include "widgets/PlaceTwips.h"
#include "widgets/WaitCursor.h"
#include "widgets/WindowRegistry.h"

#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace tarvix {

Frm_Selectie_Deblocari::Frm_Selectie_Deblocari(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Selectie_Deblocari"));
    setWindowTitle(QStringLiteral("Selectare"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips(4680), ui::twips(3165));
    // The centring uses the window's own rectangle, so it has to follow resize().
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    ui::placeTwips(new QLabel(QStringLiteral("Anul : "), this), QStringLiteral("Label1_0"), 480, 480, 1200, 255);
    m_year = ui::placeTwips(new QComboBox(this), QStringLiteral("Combo_Anul"), 1800, 440, 1800, 315);
    ui::placeTwips(new QLabel(QStringLiteral("Luna :"), this), QStringLiteral("Label1_2"), 480, 960, 1200, 255);
    m_month = ui::placeTwips(new QComboBox(this), QStringLiteral("Combo_Luna"), 1800, 920, 1800, 315);
    ui::placeTwips(new QLabel(QStringLiteral("Regim :"), this), QStringLiteral("Label1_1"), 480, 1440, 1200, 255);
    m_regime = ui::placeTwips(new QComboBox(this), QStringLiteral("ComboRegim"), 1800, 1400, 1800, 315);
    auto* ok = ui::placeTwips(new ui::CommandButton(QStringLiteral("OK"), this), QStringLiteral("CmdOK"), 1560, 2160,
                              1500, 375);
    QFont bold = ok->font();
    bold.setBold(true);
    ok->setFont(bold);
    setTabOrder(m_year, m_month);
    setTabOrder(m_month, m_regime);
    setTabOrder(m_regime, ok);
    // Watching focus instead of the index means that clearing and filling the year list in apply()
    // does not start a month query.
    m_year->installEventFilter(this);
    connect(ok, &QPushButton::clicked, this, &Frm_Selectie_Deblocari::confirm);
}

bool Frm_Selectie_Deblocari::apply(const Request& request)
{
    // Set first, because the list queries below and the later month query all read it.
    m_imports = request.imports;
    const db::Database firm = firmDatabase();
    try {
        m_year->clear();
        m_year->addItems(discharge::selectionYears(firm, m_imports, QDate::currentDate().year()));
        // Adding items to an empty combo box selects the first one. Resetting to -1 keeps the year
        // unrestricted until the user picks one.
        m_year->setCurrentIndex(-1);
        m_regime->clear();
        m_regime->addItems(discharge::selectionRegimes(firm, m_imports));
        m_regime->setCurrentIndex(-1);
    } catch (const std::exception& e) {
        showDischargeError(e);
    }
    // A failed query is shown but does not stop the window: the lists stay as far as they were
    // filled, and OK still works with what is there.
    return true;
}

bool Frm_Selectie_Deblocari::eventFilter(QObject* watched, QEvent* event)
{
    // The reason for the focus change is not looked at, so going to another window also rebuilds
    // the list and drops a month already chosen. The event is still passed on, as the combo box
    // needs it for its own focus handling.
    if (watched == m_year && event->type() == QEvent::FocusOut)
        refillMonths();
    return QWidget::eventFilter(watched, event);
}

void Frm_Selectie_Deblocari::refillMonths()
{
    // An empty year empties the month list too, so that no month of another year goes on.
    m_month->clear();
    // toInt() gives 0 for an empty or non-numeric text, which the next test treats as no year.
    const int year = m_year->currentText().trimmed().toInt();
    if (year <= 0)
        return;
    try {
        m_month->addItems(discharge::selectionMonths(firmDatabase(), m_imports, year));
    } catch (const std::exception& e) {
        showDischargeError(e);
    }
    // Reached after a failed query too, so no month is ever preselected.
    m_month->setCurrentIndex(-1);
}

void Frm_Selectie_Deblocari::confirm()
{
    ui::WaitCursor wait;
    discharge::DischargeSelection selection;
    selection.year = m_year->currentText().trimmed().toInt();
    // A month counts only together with a year: with the year empty, a month of 3 still goes on as
    // 0.
    selection.month = selection.year > 0 ? m_month->currentText().trimmed().toInt() : 0;
    selection.regime = m_regime->currentText();
    auto& registry = ui::WindowRegistry::instance();
    if (m_imports)
        registry.open(DischargeDeadlinesRequest{true, selection});
    else
        registry.open(ClosingRegisterRequest{selection});
    // The window deletes itself on close, so this stays the last step, after the selection has
    // been handed over.
    close();
}

} // namespace tarvix
