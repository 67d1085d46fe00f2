/*
 * Creates database logins in two steps within one window. connectAsAdministrator() opens the
 * window's own connection to the common database, reads the firm list and reveals the lower half;
 * createLogin() then checks the new user's boxes and hands the connection and the list to
 * LoginCreation. The lower half stays hidden until the first step has worked, which on a server
 * without roles does not happen. The steps share m_admin and m_firms, which are dropped together
 * before a new connection is opened.
 */
#include "Frm_Users.h"

#include "administration/logic/AdminText.h"
#include "administration/logic/LoginCreation.h"
#include "administration/logic/LoginName.h"
#include "database/Dialect.h"
#include "widgets/UnloadWindow.h"
#include "administration/logic/SessionLogin.h"

#include "database/DbError.h"
#include "session/LoginService.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/MessageBox.h"
#include "widgets/PasswordEcho.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ProgramIcon.h"
#include "widgets/ShowError.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

namespace tarvix {

using ui::MessageBox;
using ui::twips;

namespace {

QLineEdit* textBox(QWidget* parent, const QString& name, bool masked)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (masked)
        ui::PasswordEcho(e);
    return e;
}

} // namespace

Frm_Users::Frm_Users(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Users"));
    setWindowTitle(QStringLiteral("Creare utilizatori"));
    // A twip is 1/1440 inch, so the window measures 4680 / 1440 = 3.25 by 3870 / 1440 = 2.6875
    // inches. The size has to be fixed before the centring below, which reads rect().
    setFixedSize(twips(4680), twips(3870));
    setWindowIcon(ui::ProgramIcon::get());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    m_adminName = ui::placeTwips(textBox(this, QStringLiteral("Txt_SA"), false), 960, 240, 855, 285);
    m_adminName->setText(QStringLiteral("sa"));
    m_adminPassword = ui::placeTwips(textBox(this, QStringLiteral("Txt_Sa_Pass"), true), 1920, 240, 1455, 285);
    m_useOsSecurity =
        ui::placeTwips(new QCheckBox(QStringLiteral("Use Windows NT Security"), this), 960, 600, 2655, 255);
    m_useOsSecurity->setObjectName(QStringLiteral("UseWinNT"));
    auto* connectButton = ui::placeTwips(new ui::CommandButton(QStringLiteral("OK"), this), 1320, 1080, 1215, 375);
    connectButton->setObjectName(QStringLiteral("CmdOK_sa"));
    auto* line = ui::placeTwips(new QFrame(this), 0, 1800, 4680, 75);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    line->setStyleSheet(QStringLiteral("background-color: blue;"));

    const QStringList captions = {QStringLiteral("Nume utilizator :"), QStringLiteral("Parola :"),
                                  QStringLiteral("Reconfirmare parola :")};
    for (int i = 0; i < captions.size(); ++i) {
        // The tops come out as 2040, 2280 and 2520, the same as those of the three boxes made
        // below, so a box and its caption have to be moved together. The labels share one object
        // name and are told apart by Index.
        auto* label = ui::placeTwips(new QLabel(captions.at(i), this), 120, 2040 + 240 * i, 1935, 240);
        label->setObjectName(QStringLiteral("Label1"));
        label->setProperty("Index", i);
        m_loginPart << label;
    }
    m_user = ui::placeTwips(textBox(this, QStringLiteral("Txt_User"), false), 2160, 2040, 2295, 240);
    m_password = ui::placeTwips(textBox(this, QStringLiteral("Txt_Pass"), true), 2160, 2280, 2295, 240);
    m_confirmation = ui::placeTwips(textBox(this, QStringLiteral("Txt_RePass"), true), 2160, 2520, 2295, 240);
    m_fullRights = ui::placeTwips(new QCheckBox(QStringLiteral("Are drep de modificare"), this), 2160, 2880, 2295, 255);
    m_fullRights->setObjectName(QStringLiteral("Modificare"));
    m_fullRights->setChecked(true);
    m_create = ui::placeTwips(new ui::CommandButton(QStringLiteral("Creaza Utilizator"), this), 1440, 3240, 1935, 375);
    m_create->setObjectName(QStringLiteral("CmdOk"));
    // A control added to the lower half has to join this list, or it would be visible before the
    // administrator is connected.
    m_loginPart << m_user << m_password << m_confirmation << m_fullRights << m_create;
    showLoginPart(false);

    // The note covers the area of the hidden login part, from 1950 to 3750 twips down. The two do
    // not collide, because connectAsAdministrator() returns before showing that part on such a
    // server.
    if (!admin::SessionLogin::server(session()).dialect().hasRoles()) {
        auto* note = ui::placeTwips(new QLabel(admin::AdminText::noLogins(), this), 120, 1950, 4440, 1800);
        note->setObjectName(QStringLiteral("LblServerIncorporat"));
        note->setWordWrap(true);
    }

    // The boxes keep their text while locked, so clearing the check box brings the typed name and
    // password back into use.
    connect(m_useOsSecurity, &QCheckBox::toggled, this, [this](bool on) {
        for (QLineEdit* e : {m_adminName, m_adminPassword}) {
            e->setReadOnly(on);
            e->setEnabled(!on);
        }
    });
    connect(connectButton, &QPushButton::clicked, this, &Frm_Users::connectAsAdministrator);
    connect(m_create, &QPushButton::clicked, this, &Frm_Users::createLogin);
}

void Frm_Users::showLoginPart(bool visible)
{
    for (QWidget* w : m_loginPart)
        w->setVisible(visible);
}

void Frm_Users::connectAsAdministrator()
{
    const db::Server server = admin::SessionLogin::server(session());
    if (!server.dialect().hasRoles()) {
        MessageBox::info(admin::AdminText::noLogins());
        return;
    }
    const bool osSecurity = m_useOsSecurity->isChecked();
    if (!osSecurity) {
        bool missing = ui::CheckRequired(m_adminPassword->text(), QStringLiteral("Parola sa"), ui::ShowRequiredMessage);
        missing |= ui::CheckRequired(m_adminName->text(), QStringLiteral("Nume sa"), ui::ShowRequiredMessage);
        if (missing)
            return;
    }
    // The earlier connection and list go before the new attempt, so that a failed one cannot leave
    // createLogin() working under the former administrator.
    m_admin = db::Database();
    m_firms = db::ResultSet();
    try {
        m_admin = server.openCommon(
            LoginService::credentialsFor(server, osSecurity, m_adminName->text(), m_adminPassword->text()),
            admin::SessionLogin::commonDatabaseName(session()));
        m_firms = admin::LoginCreation::firmList(m_admin);
    } catch (const db::DbError& e) {
        // The connection may already be open when firmList() fails, so it is dropped here as well;
        // createLogin() then stops at its isValid() test. The lower half may still be showing from
        // an earlier success and is hidden too.
        m_admin = db::Database();
        showLoginPart(false);
        ui::showError(e, QStringLiteral("Eroare la conectare database 'Master'") + admin::AdminText::crlf());
        return;
    }
    showLoginPart(true);
}

// Input errors return and leave the window open for correction. Once LoginCreation has been run,
// the window closes whatever the outcome.
void Frm_Users::createLogin()
{
    bool missing = ui::CheckRequired(m_confirmation->text(), QStringLiteral("Confirmare Parola"), ui::ShowRequiredMessage);
    missing |= ui::CheckRequired(m_password->text(), QStringLiteral("Parola"), ui::ShowRequiredMessage);
    missing |= ui::CheckRequired(m_user->text(), QStringLiteral("Nume utilizator"), ui::ShowRequiredMessage);
    if (missing)
        return;
    // The comparison is exact, including case and spaces, so "Ana1" confirmed as "ana1" is
    // refused.
    if (m_password->text() != m_confirmation->text()) {
        MessageBox::show(QStringLiteral("Parola si confirmarea parolei nu sunt identice"), QStringLiteral("Mesaj"),
                         MessageBox::Icon::Error);
        return;
    }
    const QString login = m_user->text();
    if (!admin::LoginName::isValid(login)) {
        MessageBox::show(admin::AdminText::invalidLoginName(login), MessageBox::titleError(), MessageBox::Icon::Error);
        return;
    }
    if (!m_admin.isValid())
        return;

    try {
        const admin::LoginCreationResult result = admin::LoginCreation::run(
            admin::SessionLogin::server(session()), m_admin, m_firms, login, m_password->text(),
            m_fullRights->isChecked());
        // A run can succeed for some databases and fail for others. The report is built the same
        // way in both cases; the failures only change the title and the icon.
        if (result.failures.isEmpty())
            MessageBox::show(admin::LoginCreation::report(result), QStringLiteral("Mesaj"), MessageBox::Icon::Information);
        else
            MessageBox::show(admin::LoginCreation::report(result), MessageBox::titleError(), MessageBox::Icon::Error);
    } catch (const db::DbError& e) {
        ui::showError(e, QStringLiteral("Eroare la creare user") + admin::AdminText::crlf());
    }
    // Also reached after the exception handler, so another try begins with a new window and a new
    // administrator connection.
    ui::unloadWindow(this);
}

} // namespace tarvix
