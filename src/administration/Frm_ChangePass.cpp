#include "Frm_ChangePass.h"

#include "administration/logic/AdminText.h"
#include "database/Dialect.h"
#include "widgets/UnloadWindow.h"
#include "administration/logic/PasswordChange.h"
#include "administration/logic/SessionLogin.h"

#include "database/DbError.h"
#include "session/AppState.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/MessageBox.h"
#include "widgets/PasswordEcho.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ProgramIcon.h"
#include "widgets/ShowError.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

namespace tarvix {

using ui::MessageBox;
using ui::twips;

Frm_ChangePass::Frm_ChangePass(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_ChangePass"));
    setWindowTitle(QStringLiteral("Schimbare Parola"));
    setFixedSize(twips(5715), twips(2745));
    setWindowIcon(ui::ProgramIcon::get());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto* warning = new QLabel(QStringLiteral("Only members of the SysAdmin role can change the password"), this);
    warning->setObjectName(QStringLiteral("Label2"));
    warning->setAlignment(Qt::AlignCenter);
    warning->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
    // Two lines for a message longer than the window is wide.
    warning->setWordWrap(true);
    ui::placeTwips(warning, 0, 120, 5415, 585);

    const QStringList captions = {QStringLiteral("Nume utilizator :"), QStringLiteral("Parola veche:"),
                                  QStringLiteral("Parola noua:")};
    const QStringList names = {QStringLiteral("Txt_User"), QStringLiteral("Txt_OldPass"), QStringLiteral("Txt_NewPass")};
    QList<QLineEdit*> boxes;
    for (int i = 0; i < 3; ++i) {
        const int top = 720 + 360 * i;
        auto* label = new QLabel(captions.at(i), this);
        label->setObjectName(QStringLiteral("Label1"));
        label->setProperty("Index", i);
        ui::placeTwips(label, 840, top, 1935, 285);
        auto* box = new QLineEdit(this);
        box->setObjectName(names.at(i));
        ui::placeTwips(box, 2880, top, 2295, 285);
        if (i > 0)
            ui::PasswordEcho(box);
        boxes << box;
    }
    m_user = boxes.at(0);
    m_oldPassword = boxes.at(1);
    m_newPassword = boxes.at(2);

    auto* ok = new ui::CommandButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("CmdOk"));
    ui::placeTwips(ok, 2160, 2280, 1215, 375);
    connect(ok, &QPushButton::clicked, this, &Frm_ChangePass::changePassword);

    if (!admin::SessionLogin::server(session()).dialect().hasRoles())
        warning->setText(QStringLiteral("Serverul incorporat (SQLite) nu are utilizatori si parole"));
}

void Frm_ChangePass::changePassword()
{
    bool missing = ui::CheckRequired(m_newPassword->text(), QStringLiteral("Parola noua"), ui::ShowRequiredMessage);
    missing |= ui::CheckRequired(m_oldPassword->text(), QStringLiteral("Parola veche"), ui::ShowRequiredMessage);
    missing |= ui::CheckRequired(m_user->text(), QStringLiteral("Nume utilizator"), ui::ShowRequiredMessage);
    if (missing)
        return;

    AppState& state = session();
    const db::Server server = admin::SessionLogin::server(state);
    if (!server.dialect().hasRoles()) {
        // The window ends after its first "OK" here too.
        MessageBox::info(admin::AdminText::noLogins());
        ui::unloadWindow(this);
        return;
    }
    try {
        admin::PasswordChange::change(server, m_user->text(), m_oldPassword->text(), m_newPassword->text());
        // The session's own connections of later commands log in with the new password.
        if (!state.SessionOsSecurity && state.LoginUserName == m_user->text())
            state.LoginPassword = m_newPassword->text();
        MessageBox::show(QStringLiteral("Parola a fost modificata"), QStringLiteral("Mesaj"), MessageBox::Icon::Information);
    } catch (const db::DbError& e) {
        ui::showError(e, QStringLiteral("Eroare la modificare parola") + admin::AdminText::crlf());
    }
    ui::unloadWindow(this);
}

} // namespace tarvix
