#pragma once

#include "reports/logic/RegisterPrintout.h"

#include <QWidget>

#include <optional>

class QLineEdit;

namespace tarvix::ui {
class WindowRegistry;
}

namespace tarvix::reports {

// "Selectie perioada raport": the period of a register, typed as two dates. The packaging
// register's dialog is Frm_Selectie_Ambalaje (button Cmd_OK), the register of goods received's
// Frm_Selectie_Raport_UE (button Cmd_BunuriPrimite). OK checks both boxes (the end first) and
// opens the report window with the register's printout for the period; the dialog stays open,
// so that several periods can be printed one after the other.
class RegisterPeriodDialog : public QWidget {
    Q_OBJECT
public:
    explicit RegisterPeriodDialog(RegisterKind kind, QWidget* parent = nullptr);

    static QString windowName(RegisterKind kind);

    // The period of the boxes; nullopt after the messages of a missing or unreadable date.
    std::optional<RegisterPeriod> readPeriod() const;
    // OK: the period read, then the report window opened with the register for it.
    void confirm();

private:
    RegisterKind m_kind;
    QLineEdit* m_start = nullptr;
    QLineEdit* m_end = nullptr;
};

// The two period dialogs, opened by name from the main menu.
void registerRegisterWindows(ui::WindowRegistry& registry);

} // namespace tarvix::reports
