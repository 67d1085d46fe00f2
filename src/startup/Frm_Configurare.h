#pragma once

#include "startup/logic/ServerSettingsRequest.h"

#include <QWidget>
#include "firmui/FirmWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvix {

// Frm_Configurare: which server and common database the program uses and whether it logs in
// with operating-system security. Configuration mode edits and stores them ("Configurare");
// login mode locks them and "OK" leads on to the firm selection.
class Frm_Configurare : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = ServerSettingsRequest;

    explicit Frm_Configurare(QWidget* parent = nullptr);

    // Opened to configure: switches into configuration mode.
    void apply(const Request& request);

    // Configuration mode, as ">>>" and the menu command "Setari Server" set it.
    void setConfigurationMode();
    bool inLoginMode() const { return m_loginMode; }

private:
    void configure();
    void proceed();
    void securityToggled();
    void setLoginMode();
    void showUserControls();

    QComboBox* m_server;
    QLineEdit* m_database;
    QCheckBox* m_security;
    QLabel* m_securityLabel;
    QLabel* m_userLabel;
    QLabel* m_passwordLabel;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QPushButton* m_configure;
    QPushButton* m_ok;
    QPushButton* m_more;
    bool m_loginMode = false;
};

} // namespace tarvix
