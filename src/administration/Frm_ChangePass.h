#pragma once

#include <QWidget>
#include "firmui/FirmWindow.h"

class QLineEdit;

namespace tarvix {

// "Schimbare Parola": changes a login's password (PasswordChange) after the old one is proved,
// then closes, whether the change succeeded or not. On the embedded server, which has no
// logins, it says so.
class Frm_ChangePass : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    explicit Frm_ChangePass(QWidget* parent = nullptr);

private:
    void changePassword();

    QLineEdit* m_user = nullptr;
    QLineEdit* m_oldPassword = nullptr;
    QLineEdit* m_newPassword = nullptr;
};

} // namespace tarvix
