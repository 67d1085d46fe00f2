#include "Frm_Selectie_Firma.h"

#include "core/ValueHelpers.h"
#include "database/DbValue.h"
#include "database/Dialect.h"
#include "discharge/logic/ExpiringDeadlinesRequest.h"
#include "mainwindow/logic/MainWindowRequest.h"
#include "session/AppState.h"
#include "session/FirmSession.h"
#include "session/LoginService.h"
#include "session/MachineInfo.h"
#include "startup/WindowStyle.h"
#include "session/settings/SettingsCatalogue.h"
#include "session/settings/SettingsConversion.h"
#include "session/settings/SettingsStore.h"
#include "widgets/CheckRequired.h"
#include "widgets/EnterMovesFocus.h"
#include "widgets/MessageBox.h"
#include "widgets/PasswordEcho.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ProgressWindow.h"
#include "widgets/ResultSetModel.h"
#include "widgets/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <utility>

namespace tarvix {

using settings::SettingsCatalogue;
using ui::LoginWindowStyle;
using ui::MessageBox;

namespace {

void showLoginError(const LoginError& e)
{
    if (e.kind == LoginError::Kind::WrongCredentials) {
        MessageBox::show(QStringLiteral("Utilizator sau parola este gresita"), MessageBox::titleMessage(),
                         MessageBox::Icon::Error);
        return;
    }
    const QString number = e.code.isEmpty() ? QStringLiteral("-1") : e.code;
    MessageBox::show(number + QStringLiteral("\n") + e.message, QString(), MessageBox::Icon::None);
}

// A value of the firm list as text (a Null as empty text).
QString firmText(const ui::ResultSetModel& firms, int row, int column)
{
    const QVariant v = firms.resultSet().value(row, column);
    return db::DbValue::isNull(v) ? QString() : v.toString();
}

} // namespace

Frm_Selectie_Firma::Frm_Selectie_Firma(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Frm_Selectie_Firma"));
    setWindowTitle(QStringLiteral("Selectare Firma"));
    setFixedSize(ui::twips(5895), ui::twips(3135));
    LoginWindowStyle::window(this);

    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("TxtUserName"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("TxtPassword"));
    ui::PasswordEcho(m_password);
    m_security = new QCheckBox(this);
    m_security->setObjectName(QStringLiteral("WinNTSecurity"));
    m_firm = new QComboBox(this);
    m_firm->setObjectName(QStringLiteral("Cmb_Firma"));
    m_firmModel = new ui::ResultSetModel(this);
    auto* firmView = new QTableView(m_firm);
    firmView->setSelectionBehavior(QAbstractItemView::SelectRows);
    firmView->verticalHeader()->hide();
    m_firm->setModel(m_firmModel);
    m_firm->setView(firmView);
    m_module = new QComboBox(this);
    m_module->setObjectName(QStringLiteral("Cmb_Meniu"));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("CmdOK"));
    m_dbName = new QLineEdit(this);
    m_dbName->setObjectName(QStringLiteral("TxtDBName"));
    m_dbName->hide();
    m_fiscalCode = new QLineEdit(this);
    m_fiscalCode->setObjectName(QStringLiteral("TxtCF"));
    m_fiscalCode->hide();
    for (QWidget* w : {static_cast<QWidget*>(m_user), static_cast<QWidget*>(m_password),
                       static_cast<QWidget*>(m_firm), static_cast<QWidget*>(m_module)})
        LoginWindowStyle::input(w);

    m_userLabel = LoginWindowStyle::makeLabel(QStringLiteral("Label3"), QStringLiteral("Nume Utilizator :"), this);
    m_passwordLabel = LoginWindowStyle::makeLabel(QStringLiteral("Label4"), QStringLiteral("Parola :"), this);
    m_securityLabel = LoginWindowStyle::makeLabel(QStringLiteral("Label5"), QStringLiteral("Use Windows NT security: "), this);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setVerticalSpacing(3);
    grid->addWidget(m_userLabel, 0, 0);
    grid->addWidget(m_user, 0, 1);
    grid->addWidget(m_passwordLabel, 1, 0);
    grid->addWidget(m_password, 1, 1);
    grid->addWidget(m_securityLabel, 2, 0);
    grid->addWidget(m_security, 2, 1);
    grid->addWidget(LoginWindowStyle::makeLabel(QStringLiteral("Label1"), QStringLiteral("Firma :"), this), 3, 0);
    grid->addWidget(m_firm, 3, 1);
    grid->addWidget(LoginWindowStyle::makeLabel(QStringLiteral("Label2"), QStringLiteral("Meniu principal :"), this), 4, 0);
    grid->addWidget(m_module, 4, 1);
    grid->addWidget(m_ok, 5, 1);
    setTabOrder(m_user, m_password);
    setTabOrder(m_password, m_security);
    setTabOrder(m_security, m_firm);
    setTabOrder(m_firm, m_module);
    setTabOrder(m_module, m_ok);

    ui::EnterMovesFocus(this, {m_user, m_password, m_firm, m_module});
    m_firm->installEventFilter(this);
    connect(m_security, &QCheckBox::clicked, this, &Frm_Selectie_Firma::securityClicked);
    connect(m_firm, qOverload<int>(&QComboBox::activated), this, &Frm_Selectie_Firma::firmChosen);
    connect(m_firm, qOverload<int>(&QComboBox::currentIndexChanged), this, &Frm_Selectie_Firma::firmChosen);
    connect(m_ok, &QPushButton::clicked, this, [this] { openFirmSession(); });

    // Loading.
    AppState& state = session();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        state.computeLayoutOffsets(area.height() * 15, area.width() * 15);
        move(area.center() - rect().center());
    }
    m_user->setText(settings::SettingsConversion::toText(settings::SettingsStore::instance().SettingsGetValue(
        SettingsCatalogue::Root, SettingsCatalogue::productKey(), QStringLiteral("UserName"))));
    const bool nt = MachineInfo::WindowsVersion() == 2;
    m_security->setVisible(nt);
    m_securityLabel->setVisible(nt);
    m_security->setChecked(nt && state.UseWindowsSecurity);
    applySecurityState();
    m_module->clear();
    m_module->addItems({QStringLiteral("IMPORT"), QStringLiteral("EXPORT-GESTIUNE"), QStringLiteral("DEBLOCARI")});
    m_module->setCurrentIndex(-1);
}

db::Server Frm_Selectie_Firma::server() const
{
    return LoginService::serverFor(session().SqlServerName);
}

void Frm_Selectie_Firma::apply(const Request& request)
{
    if (!request.user.isEmpty())
        setCredentials(request.user, request.password);
}

void Frm_Selectie_Firma::setCredentials(const QString& user, const QString& password)
{
    m_user->setText(user);
    m_password->setText(password);
}

void Frm_Selectie_Firma::applySecurityState()
{
    // The embedded server has no logins: the operating-system user is the login.
    const bool embedded = !server().dialect().hasRoles();
    if (embedded)
        m_security->setChecked(true);
    m_security->setEnabled(!embedded);
    const bool sqlLogin = !m_security->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(m_user), static_cast<QWidget*>(m_password),
                       static_cast<QWidget*>(m_userLabel), static_cast<QWidget*>(m_passwordLabel)})
        w->setEnabled(sqlLogin);
}

void Frm_Selectie_Firma::securityClicked()
{
    m_common = db::Database(); // the next login uses the other credentials
    applySecurityState();
    if (!m_security->isChecked())
        m_user->setFocus();
}

bool Frm_Selectie_Firma::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_firm || m_inLogin)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // The focus that returns after a login message, or from the combo's own list, is no new login.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool returning = reason == Qt::PopupFocusReason
                               || (m_afterMessage && reason == Qt::ActiveWindowFocusReason);
        m_afterMessage = false;
        m_pressLogin = NoPressLogin;
        if (!returning) {
            const bool loggedIn = login();
            // A click gives the focus before its press arrives: that press belongs to this login.
            if (reason == Qt::MouseFocusReason)
                m_pressLogin = loggedIn ? PressLoggedIn : PressLoginFailed;
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        const PressLogin pressLogin = std::exchange(m_pressLogin, NoPressLogin);
        bool failed = pressLogin == PressLoginFailed;
        // A click on the combo that already had the focus still logs in before the list opens.
        if (pressLogin == NoPressLogin && !m_common.isOpen())
            failed = !login();
        if (failed)
            return true; // no list to open after a failed login
    }
    return QWidget::eventFilter(watched, event);
}

bool Frm_Selectie_Firma::login()
{
    if (m_inLogin)
        return false;
    m_inLogin = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_inLogin};

    const db::Server srv = server();
    const bool osSecurity = m_security->isChecked();
    if (!osSecurity) {
        const bool noPassword = ui::CheckRequired(m_password->text(), QStringLiteral("Parola"), ui::ShowRequiredMessage);
        const bool noUser = ui::CheckRequired(m_user->text(), QStringLiteral("User Name"), ui::ShowRequiredMessage);
        if (noPassword || noUser) {
            m_afterMessage = true;
            m_user->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    const db::Credentials who = LoginService::credentialsFor(srv, osSecurity, m_user->text(), m_password->text());
    m_common = db::Database();
    try {
        m_common = LoginService::connectCommon(srv, who, session().CommonDatabaseName);
        const db::ResultSet firms = LoginService::firmList(m_common);
        // A new login keeps the firm the user had chosen, when it is still listed.
        const QString chosen = m_fiscalCode->text();
        m_firmModel->setResultSet(firms);
        m_firmModel->setHeaderData(0, Qt::Horizontal, QStringLiteral("Nume"));
        m_firmModel->setHeaderData(1, Qt::Horizontal, QStringLiteral("Cod fiscal"));
        auto* view = static_cast<QTableView*>(m_firm->view());
        for (int c = 2; c < firms.fieldCount(); ++c)
            view->setColumnHidden(c, true);
        view->setColumnWidth(0, ui::twips(3500));
        view->setColumnWidth(1, ui::twips(1000));
        view->setMinimumWidth(ui::twips(5000));
        m_firm->setModelColumn(0);
        // No firm is chosen for the user: only a firm chosen before a repeated login stays chosen.
        int current = -1;
        for (int r = 0; r < firms.rowCount() && !chosen.isEmpty(); ++r)
            if (firms.value(r, 1).toString() == chosen)
                current = r;
        m_firm->setCurrentIndex(current);
        return true;
    } catch (const LoginError& e) {
        m_common = db::Database();
        m_afterMessage = true;
        showLoginError(e);
        if (e.kind == LoginError::Kind::Other) {
            auto& registry = ui::WindowRegistry::instance();
            registry.show(QStringLiteral("Frm_Configurare"));
            registry.unload(objectName());
        }
        return false;
    }
}

void Frm_Selectie_Firma::firmChosen(int index)
{
    if (index < 0 || index >= m_firmModel->rowCount()) {
        m_dbName->clear();
        m_fiscalCode->clear();
        return;
    }
    m_dbName->setText(firmText(*m_firmModel, index, 2));
    m_fiscalCode->setText(firmText(*m_firmModel, index, 1));
}

bool Frm_Selectie_Firma::openFirmSession()
{
    using ui::CheckRequired;
    using ui::ShowRequiredMessage;
    if (CheckRequired(m_firm->currentText(), QStringLiteral("Nume firma"), ShowRequiredMessage))
        return false;
    if (CheckRequired(m_module->currentText(), QStringLiteral("Meniu principal"), ShowRequiredMessage))
        return false;
    const int row = m_firm->currentIndex();
    const QString database = row >= 0 ? firmText(*m_firmModel, row, 2) : QString();
    if (CheckRequired(database, QStringLiteral("Nume firma"), ShowRequiredMessage))
        return false;
    firmChosen(row);

    const auto& store = settings::SettingsStore::instance();
    store.SettingsSetValue(SettingsCatalogue::Root, SettingsCatalogue::productKey(), QStringLiteral("UserName"),
                           m_user->text(), 1);

    const bool osSecurity = m_security->isChecked();
    if (!osSecurity) {
        const bool noPassword = CheckRequired(m_password->text(), QStringLiteral("Parola"), ShowRequiredMessage);
        const bool noUser = CheckRequired(m_user->text(), QStringLiteral("User Name"), ShowRequiredMessage);
        if (noPassword || noUser)
            return false;
    }
    if (!m_common.isOpen() && !login())
        return false;

    AppState& state = session();
    FirmSessionRequest request;
    request.server = server();
    request.who = LoginService::credentialsFor(request.server, osSecurity, m_user->text(), m_password->text());
    request.common = m_common;
    request.commonName = state.CommonDatabaseName;
    request.firmDatabase = m_dbName->text();
    request.fiscalCode = m_fiscalCode->text();
    request.loginUserName = osSecurity ? MachineInfo::CurrentUserName() : m_user->text();
    request.loginPassword = osSecurity ? QString() : m_password->text();
    FirmSession session;
    try {
        session = FirmSession::open(request);
    } catch (const LoginError& e) {
        showLoginError(e);
        return false;
    }
    session.commit(state);
    if (!session.note.isEmpty())
        MessageBox::info(session.note);

    auto& registry = ui::WindowRegistry::instance();
    registry.open(MainWindowRequest{m_module->currentText()});
    registry.unload(objectName());

    if (state.ShowDeadlinesAtLogin && registry.canOpen<ExpiringDeadlinesRequest>()) {
        ui::ProgressWindow progress;
        progress.show();
        progress.setStep(QStringLiteral("ASTEPATI VA ROG ..... Se incarca datele"), 50);
        registry.execModal(ExpiringDeadlinesRequest{});
        progress.setStep(QStringLiteral("Afisez Datele"), 100);
    }
    return true;
}

} // namespace tarvix
