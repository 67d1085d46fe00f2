#include "Frm_Configurare.h"

#include "core/ValueHelpers.h"
#include "session/AppState.h"
#include "startup/logic/FirmSelectionRequest.h"
#include "session/MachineInfo.h"
#include "startup/WindowStyle.h"
#include "session/settings/SettingsCatalogue.h"
#include "session/settings/SettingsError.h"
#include "session/settings/SettingsStore.h"
#include "widgets/CheckRequired.h"
#include "widgets/EnterMovesFocus.h"
#include "widgets/MessageBox.h"
#include "widgets/PasswordEcho.h"
#include "widgets/PlaceTwips.h"
#include "widgets/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace tarvix {

using settings::SettingsCatalogue;
using ui::LoginWindowStyle;

Frm_Configurare::Frm_Configurare(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Frm_Configurare"));
    setWindowTitle(QStringLiteral("Login  -  Configurare Server MS SQL (MSDE)"));
    setFixedSize(ui::twips(5970), ui::twips(2670));
    LoginWindowStyle::window(this);

    m_server = new QComboBox(this);
    m_server->setObjectName(QStringLiteral("TxtServerName"));
    m_server->setEditable(true);
    m_database = new QLineEdit(this);
    m_database->setObjectName(QStringLiteral("TxtDataBaseName"));
    m_security = new QCheckBox(this);
    m_security->setObjectName(QStringLiteral("WinNTSecurity"));
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("TxtUserName"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("TxtPassword"));
    ui::PasswordEcho(m_password);
    for (QWidget* w : {static_cast<QWidget*>(m_server), static_cast<QWidget*>(m_database),
                       static_cast<QWidget*>(m_user), static_cast<QWidget*>(m_password)})
        LoginWindowStyle::input(w);

    m_configure = new QPushButton(QStringLiteral("Configurare"), this);
    m_configure->setObjectName(QStringLiteral("CmdConfigurare"));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("CmdOk"));
    m_more = new QPushButton(QStringLiteral(">>>"), this);
    m_more->setObjectName(QStringLiteral("Command1"));
    m_more->setToolTip(QStringLiteral("Configurare Server"));
    m_more->setFixedWidth(ui::twips(600));

    m_securityLabel = LoginWindowStyle::makeLabel(QStringLiteral("Label5"), QStringLiteral("Use Windows NT security: "), this);
    m_userLabel = LoginWindowStyle::makeLabel(QStringLiteral("Label3"), QStringLiteral("Nume Utilizator :"), this);
    m_passwordLabel = LoginWindowStyle::makeLabel(QStringLiteral("Label4"), QStringLiteral("Parola :"), this);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setVerticalSpacing(3);
    grid->addWidget(LoginWindowStyle::makeLabel(QStringLiteral("Label1"), QStringLiteral("Server Name :"), this), 0, 0);
    grid->addWidget(m_server, 0, 1);
    grid->addWidget(m_more, 0, 2);
    grid->addWidget(LoginWindowStyle::makeLabel(QStringLiteral("Label2"), QStringLiteral("DataBase Name :"), this), 1, 0);
    grid->addWidget(m_database, 1, 1);
    grid->addWidget(m_securityLabel, 2, 0);
    grid->addWidget(m_security, 2, 1);
    grid->addWidget(m_userLabel, 3, 0);
    grid->addWidget(m_user, 3, 1);
    grid->addWidget(m_passwordLabel, 4, 0);
    grid->addWidget(m_password, 4, 1);
    grid->addWidget(m_configure, 5, 1);
    grid->addWidget(m_ok, 5, 1);

    ui::EnterMovesFocus(this, {m_server, m_database, m_user, m_password});
    connect(m_configure, &QPushButton::clicked, this, &Frm_Configurare::configure);
    connect(m_ok, &QPushButton::clicked, this, &Frm_Configurare::proceed);
    connect(m_more, &QPushButton::clicked, this, &Frm_Configurare::setConfigurationMode);
    connect(m_security, &QCheckBox::clicked, this, &Frm_Configurare::securityToggled);

    // Loading.
    const AppState& state = session();
    const bool nt = MachineInfo::WindowsVersion() == 2;
    m_security->setVisible(nt);
    m_securityLabel->setVisible(nt);
    m_security->setChecked(nt && state.UseWindowsSecurity);
    m_server->clear();
    m_server->addItems({QStringLiteral("(local)"), QStringLiteral("Cautare in retea")});
    m_server->setCurrentText(isMissing(state.SqlServerName) ? QStringLiteral("(local)") : state.SqlServerName);
    m_database->setText(state.CommonDatabaseName);
    if (!isMissing(state.SqlServerName) && !isMissing(state.CommonDatabaseName)) {
        setLoginMode();
    } else {
        m_ok->hide();
        m_configure->show();
    }
    showUserControls();

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Frm_Configurare::showUserControls()
{
    const bool visible = !m_security->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(m_user), static_cast<QWidget*>(m_password),
                       static_cast<QWidget*>(m_userLabel), static_cast<QWidget*>(m_passwordLabel)})
        w->setVisible(visible);
}

void Frm_Configurare::setLoginMode()
{
    m_loginMode = true;
    m_server->setEnabled(false);
    m_database->setReadOnly(true);
    m_database->setEnabled(false);
    LoginWindowStyle::input(m_server);
    LoginWindowStyle::input(m_database);
    setWindowTitle(QStringLiteral("Login"));
    m_ok->show();
    m_configure->hide();
    const bool nt = MachineInfo::WindowsVersion() == 2;
    m_security->setVisible(nt);
    m_securityLabel->setVisible(nt);
    showUserControls();
}

void Frm_Configurare::apply(const Request& request)
{
    if (request.configure)
        setConfigurationMode();
}

void Frm_Configurare::setConfigurationMode()
{
    m_loginMode = false;
    const bool nt = MachineInfo::WindowsVersion() == 2;
    m_security->setVisible(nt);
    m_securityLabel->setVisible(nt);
    m_ok->hide();
    m_configure->show();
    m_server->setEnabled(true);
    m_database->setReadOnly(false);
    m_database->setEnabled(true);
    LoginWindowStyle::input(m_server, true);
    LoginWindowStyle::input(m_database, true);
}

void Frm_Configurare::configure()
{
    const bool noServer = ui::CheckRequired(m_server->currentText(), QStringLiteral("Server Name"), ui::ShowRequiredMessage);
    const bool noDatabase =
        ui::CheckRequired(m_database->text(), QStringLiteral("DataBase Name"), ui::ShowRequiredMessage);
    if (noServer || noDatabase)
        return;

    const auto& store = settings::SettingsStore::instance();
    const QString key = SettingsCatalogue::serverKey();
    if (store.SettingsCreateKey(SettingsCatalogue::Root, key) != 0) {
        ui::MessageBox::show(QStringLiteral("ERROR"), QStringLiteral("EROARE MAJORA"), ui::MessageBox::Icon::Error);
        QApplication::exit(1);
        return;
    }
    try {
        store.SettingsSetValueChecked(SettingsCatalogue::Root, key, QStringLiteral("ServerName"), m_server->currentText(), 1);
        store.SettingsSetValueChecked(SettingsCatalogue::Root, key, QStringLiteral("DataBaseName"), m_database->text(), 1);
        store.SettingsSetValueChecked(SettingsCatalogue::Root, key, QStringLiteral("WinNTSecurity"),
                                      m_security->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), 1);
    } catch (const settings::SettingsError& e) {
        // The configuration is kept in the window; nothing claims it was stored.
        ui::MessageBox::error(e.message());
        return;
    }
    AppState& state = session();
    state.SqlServerName = m_server->currentText();
    state.CommonDatabaseName = m_database->text();
    setLoginMode();
}

void Frm_Configurare::securityToggled()
{
    showUserControls();
    session().UseWindowsSecurity = m_security->isChecked();
}

void Frm_Configurare::proceed()
{
    auto& registry = ui::WindowRegistry::instance();
    // The user name and password typed here go on to the firm selection window.
    FirmSelectionRequest request;
    if (!m_security->isChecked()) {
        request.user = m_user->text();
        request.password = m_password->text();
    }
    registry.open(request);
    registry.unload(objectName());
}

} // namespace tarvix
