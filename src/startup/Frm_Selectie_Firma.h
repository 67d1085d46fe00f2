#pragma once

#include "database/Database.h"
#include "database/Server.h"
#include "startup/logic/FirmSelectionRequest.h"

#include <QWidget>
#include <optional>
#include "firmui/FirmWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvix::ui {
class ResultSetModel;
}

namespace tarvix {

// Frm_Selectie_Firma: the login to the common database (made when the firm combo gets the
// focus), the choice of a firm and a working module, and OK, which opens the chosen firm.
// The new session is built aside and becomes the program's session only when every step of
// OK succeeded; closing the window without OK leaves the previous session as it was.
class Frm_Selectie_Firma : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = FirmSelectionRequest;

    explicit Frm_Selectie_Firma(QWidget* parent = nullptr);

    // The user name and password handed over by the server configuration window, when it
    // gives a user name.
    void apply(const Request& request);
    void setCredentials(const QString& user, const QString& password);

    // The login of the firm combo's focus; true when the firm list was loaded.
    bool login();
    // OK: opens the chosen firm; true when the session was opened.
    bool openFirmSession();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void securityClicked();
    void firmChosen(int index);
    void applySecurityState();
    db::Server server() const;

    QLineEdit* m_user;
    QLineEdit* m_password;
    QCheckBox* m_security;
    QLabel* m_userLabel;
    QLabel* m_passwordLabel;
    QLabel* m_securityLabel;
    QComboBox* m_firm;
    ui::ResultSetModel* m_firmModel;
    QComboBox* m_module;
    QPushButton* m_ok;
    QLineEdit* m_dbName;
    QLineEdit* m_fiscalCode;

    db::Database m_common; // the login's connection, not yet the program's
    bool m_inLogin = false;
    bool m_afterMessage = false; // a login message was shown: the focus coming back is no new login
    // A click that gives the combo the focus logs in there; its press that follows runs no second login.
    enum PressLogin { NoPressLogin, PressLoggedIn, PressLoginFailed };
    PressLogin m_pressLogin = NoPressLogin;
};

} // namespace tarvix
