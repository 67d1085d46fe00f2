#pragma once

#include "database/Database.h"

#include <QWidget>
#include "firmui/FirmWindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tarvix::ui {
class CommandButton;
}

namespace tarvix {

// "Creare utilizatori": an administrator connects, then creates a login with full or
// read-only rights on the common database and on every firm's database (LoginCreation). The
// window's connection is its own; the session's connections are not used. On the embedded
// server, which has no logins, it says so.
class Frm_Users : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    explicit Frm_Users(QWidget* parent = nullptr);

private:
    void connectAsAdministrator();
    void createLogin();
    void showLoginPart(bool visible);

    QLineEdit* m_adminName = nullptr;
    QLineEdit* m_adminPassword = nullptr;
    QCheckBox* m_useOsSecurity = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_confirmation = nullptr;
    QCheckBox* m_fullRights = nullptr;
    ui::CommandButton* m_create = nullptr;
    QList<QWidget*> m_loginPart;

    db::Database m_admin;
    db::ResultSet m_firms;
};

} // namespace tarvix
