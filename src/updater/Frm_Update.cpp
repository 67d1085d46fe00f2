/*
 * Builds the updater's window from the main program's stored settings and turns what stands in its
 * boxes into one update request. The constructor fills the boxes and wires the signals;
 * serverChanged then keeps the login boxes in step with the kind of server named. runUpdate tries
 * the connection unless a local run is ticked, passes the request to updater::runUpdate and tells
 * its result in message boxes. A refusal or a held-back local part leaves the update button for
 * another try; otherwise the exit button takes its place.
 */
#include "Frm_Update.h"

#include "core/AppPaths.h"
#include "database/DbError.h"
#include "database/Dialect.h"
#include "database/Server.h"
#include "session/AppState.h"
#include "session/settings/SettingsStore.h"
#include "session/settings/SettingsSwitch.h"
#include "updater/logic/PackageSigning.h"
#include "updater/logic/UpdateRun.h"
#include "updater/logic/UpdaterSettings.h"
#include "widgets/Guarded.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>

namespace tarvix {

namespace {

// Places are given in twips, 15 to a pixel.
QRect twips(int left, int top, int width, int height)
{
    // Integer division drops a remainder, so places should be multiples of 15: 2535 by 285 twips
    // gives 169 by 19 pixels.
    return {left / 15, top / 15, width / 15, height / 15};
}

QLabel* label(const QString& name, const QString& text, const QRect& place, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    // Bold has to be set before the size hint is read below, or the width would be measured for
    // the thinner font and the text could be cut off.
    l->setFont(f);
    // The design's place, wide enough for the text in this font.
    l->setGeometry(place.adjusted(0, 0, qMax(0, l->sizeHint().width() - place.width()), 0));
    return l;
}

// With `cyan` false the box keeps the palette of the platform, as the three folder boxes do.
QLineEdit* box(const QString& name, const QString& text, const QRect& place, bool cyan, QWidget* parent)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setGeometry(place);
    if (cyan) {
        // Light cyan with black text while it can be typed in; a disabled box looks disabled.
        QPalette p = e->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(group, QPalette::Base, QColor(192, 255, 255));
            p.setColor(group, QPalette::Text, Qt::black);
        }
        // palette() gave a copy, so the colours take effect only once it is set back.
        e->setPalette(p);
    }
    return e;
}

QPushButton* button(const QString& name, const QString& text, const QRect& place, const QString& colour, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Set before the size hint is read, since the bold weight comes from this style sheet and
    // makes the text wider.
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; font-weight: bold; }").arg(colour));
    // The design's place, grown about its centre where the text needs more room in this font.
    const int grow = qMax(0, b->sizeHint().width() - place.width());
    // The second half is taken as the remainder, so an odd growth is not lost: 15 pixels more move
    // the left edge by 7 and the right edge by 8.
    b->setGeometry(place.adjusted(-grow / 2, 0, grow - grow / 2, 0));
    return b;
}

// The text broken into lines at blanks, each as wide as `width` at most in the widget's font: a
// check box does not wrap its text itself.
QString wrapped(const QString& text, const QWidget& widget, int width)
{
    // Measured in the widget's font as it stands at this call, so a font changed later needs the
    // text wrapped again.
    const QFontMetrics metrics(widget.font());
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // A line is closed only when it already holds something. A single word wider than `width`
        // therefore gets a line of its own, which runs past the limit, and no empty line is put
        // before it.
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    // The loop stores a line only when the next word overflows it, so the last one is still
    // pending here.
    lines << line;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// The key starts as the one built into the updater; setPublicKey can replace it until runUpdate
// copies it into a request.
Frm_Update::Frm_Update(QWidget* parent) : QWidget(parent), m_publicKey(updater::releasePublicKey())
{
    setObjectName(QStringLiteral("Frm_Update"));
    setWindowTitle(QStringLiteral("Actualizare Tarvix"));
    setFixedSize(6645 / 15, 5925 / 15);
    // Centring uses rect(), so the fixed size of 443 by 395 pixels must be set first. Without a
    // primary screen the window stays where the platform puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 192));
    setPalette(p);

    // The main program's settings, from the store it chose.
    settings::SettingsStore& store = settings::SettingsStore::instance();
    // Stays false when the reading ends before its assignment, so AppState gets a defined value
    // either way.
    bool inRegistry = false;
    ui::silently([&] { inRegistry = settings::readSettingsSwitch(store); });
    AppState::instance().SettingsInRegistry = inRegistry;
    const updater::UpdaterSettings s = updater::readUpdaterSettings(store);

    label(QStringLiteral("Label1"), QStringLiteral("Nume Server"), twips(1080, 240, 1695, 255), this);
    m_server = box(QStringLiteral("TxtServerName"), s.serverName, twips(2880, 240, 2535, 285), true, this);
    label(QStringLiteral("Label2"), QStringLiteral("ComunDataBase"), twips(1080, 600, 1695, 255), this);
    m_common = box(QStringLiteral("TXTComunDataBaseName"), s.commonName, twips(2880, 600, 2535, 285), true, this);
    label(QStringLiteral("Label3"), QStringLiteral("Nume Utilizator :"), twips(1080, 1200, 1695, 255), this);
    m_user = box(QStringLiteral("TxtUserName"), s.userName, twips(2880, 1200, 2535, 285), true, this);
    label(QStringLiteral("Label4"), QStringLiteral("Parola :"), twips(1080, 1560, 1695, 255), this);
    // The password is not taken from the settings: the box starts empty and the user types it.
    m_password = box(QStringLiteral("TxtPassword"), QString(), twips(2880, 1560, 2535, 285), true, this);
    m_password->setEchoMode(QLineEdit::Password);
    m_localOnly = new QCheckBox(QStringLiteral("Doar actualizare locala (pt. calculatoarele care ruleaza intr-o retea si nu au "
                                               "functionalitate de SERVER)"),
                                this);
    m_localOnly->setObjectName(QStringLiteral("Check1"));
    m_localOnly->setGeometry(twips(240, 2400, 6255, 495));
    {
        // initFrom copies the widget's current rectangle, so the geometry has to be set before
        // this. The contents rectangle is what remains of the 417 pixels beside the check mark,
        // and the text is wrapped to that width.
        QStyleOptionButton option;
        option.initFrom(m_localOnly);
        const int textWidth =
            m_localOnly->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, m_localOnly).width();
        m_localOnly->setText(wrapped(m_localOnly->text(), *m_localOnly, textWidth));
    }
    m_localOnly->setStyleSheet(QStringLiteral("QCheckBox { color: rgb(0, 0, 255); }"));
    label(QStringLiteral("Label6"), QStringLiteral("Locatie  Program Tarvix"), twips(240, 3000, 6255, 255), this);
    // The folder the main program last started from, as it recorded it.
    m_program = box(QStringLiteral("TxtEXEPath"), s.installFolder, twips(240, 3240, 6255, 285), false, this);
    label(QStringLiteral("Label7"), QStringLiteral("Locatie  Definitie Rapoarte"), twips(240, 3720, 6255, 255), this);
    m_reports = box(QStringLiteral("TXTRapoartePath"), s.reportFolder, twips(240, 3960, 6255, 285), false, this);
    // The package folder is chosen here: a package brings no updater of its own.
    label(QStringLiteral("Label8"), QStringLiteral("Locatie  Pachet Actualizare"), twips(240, 4440, 6255, 255), this);
    // Starts empty, and verifyAndStage refuses a blank folder, so a package has to be named before
    // an update can run.
    m_package = box(QStringLiteral("TxtPachetPath"), QString(), twips(240, 4680, 5775, 285), false, this);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("CmdPachet"));
    browse->setGeometry(twips(6075, 4680, 420, 285));
    m_update = button(QStringLiteral("CmdUpdate"), QStringLiteral("OK - Porneste Actualizare"), twips(2400, 5160, 2055, 495),
                      QStringLiteral("rgb(0, 255, 0)"), this);
    m_exit = button(QStringLiteral("CmdIesire"), QStringLiteral("IESIRE"), twips(2400, 5280, 2055, 495),
                    QStringLiteral("rgb(128, 255, 255)"), this);
    // The two buttons overlap: both are 33 pixels high and this one lies just 8 pixels lower. One
    // of them must be hidden at a time, and runUpdate swaps them at its end.
    m_exit->hide();

    // Connected after the box was filled, so the text from the settings raised no signal; the
    // direct call at the end of the constructor sets the login boxes for it.
    connect(m_server, &QLineEdit::textChanged, this, &Frm_Update::serverChanged);
    connect(browse, &QPushButton::clicked, this, &Frm_Update::choosePackage);
    connect(m_update, &QPushButton::clicked, this, &Frm_Update::runUpdate);
    connect(m_exit, &QPushButton::clicked, this, &QWidget::close);
    serverChanged();
}

// A server of files asks no login.
void Frm_Update::serverChanged()
{
    // Runs on each change of the text, half-typed names included, so the server object is asked
    // for its dialect and openCommon is left to runUpdate. A blank box means "(local)", as it does
    // there.
    const db::Server server(db::ServerLocation::parse(m_server->text().isEmpty() ? QStringLiteral("(local)") : m_server->text(),
                                                      AppPaths::dataFolder()));
    const bool files = server.dialect().databasesAreFiles();
    // Disabling keeps the text: the login comes back when a server with logins is named again, and
    // runUpdate passes it on even while the boxes are disabled.
    m_user->setEnabled(!files);
    m_password->setEnabled(!files);
}

void Frm_Update::choosePackage()
{
    // The dialog opens at the folder already in the box. Cancelling returns an empty string, which
    // must not wipe the earlier choice.
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Pachet Actualizare"), m_package->text());
    if (!folder.isEmpty())
        m_package->setText(folder);
}

// Reports in a fixed order: refusal, server scripts, held-back local part, refused program, local
// failure. The first and third end the handler; the others can follow one another, so one run may
// show several boxes.
void Frm_Update::runUpdate()
{
    const QString serverName = m_server->text().isEmpty() ? QStringLiteral("(local)") : m_server->text();
    updater::UpdateRequest request;
    request.packageDir = m_package->text();
    request.publicKey = m_publicKey;
    request.who = {m_user->text(), m_password->text()};
    // A blank common database name falls back to the default one instead of being sent on as an
    // empty name.
    request.commonName = m_common->text().isEmpty() ? db::Server::defaultCommonName() : m_common->text();
    request.reportFolder = m_reports->text();
    request.installDir = m_program->text();
    request.dataDir = AppPaths::dataFolder();
    request.logDir = QDir(AppPaths::dataFolder()).filePath(QStringLiteral("LOG"));
    // The request keeps a pointer to this object, so it must live until updater::runUpdate has
    // returned. It is declared outside the `if` and the `try` for that reason.
    const db::Server server(db::ServerLocation::parse(serverName, AppPaths::dataFolder()));
    if (!m_localOnly->isChecked()) {
        try {
            // Opening the common database is the test of server, login and name. The pointer is
            // set only after it succeeds, so a DbError leaves request.server as it was and the run
            // goes on locally, as the message says.
            server.openCommon(request.who, request.commonName);
            request.server = &server;
            ui::MessageBox::show(QStringLiteral("CONEXIUNE REALIZATA"), QStringLiteral("Actualizare"), ui::MessageBox::Icon::Information);
        } catch (const db::DbError&) {
            ui::MessageBox::show(QStringLiteral("EROARE LA CONECTARE\r\nSe va actualiza doar local"), QStringLiteral("Eroare"),
                                 ui::MessageBox::Icon::Error);
        }
    }
    // The qualifier matters: a bare runUpdate here would name this member function.
    const updater::UpdateResult result = updater::runUpdate(request);
    // A refused request leaves the form as it is, so the user can correct the boxes and press the
    // button again.
    if (!result.refusal.isEmpty()) {
        ui::MessageBox::show(result.refusal, QStringLiteral("Actualizare"), ui::MessageBox::Icon::Error);
        return;
    }
    if (result.serverRan) {
        // Failed scripts do not end the handler by themselves; localHeldBack below decides whether
        // the local part was kept back because of them.
        if (result.scripts.failed())
            ui::MessageBox::show(QStringLiteral("Scripturi esuate:\r\n") + result.scripts.failureLines().join(QStringLiteral("\r\n")),
                                 QStringLiteral("Actualizare"), ui::MessageBox::Icon::Error);
        else
            ui::MessageBox::show(QStringLiteral("SERVER - Actualizare Terminata"), QStringLiteral("Actualizare"));
    }
    if (result.localHeldBack) {
        // Nothing local changed; the button stays for the run after the script is mended.
        ui::MessageBox::show(QStringLiteral("Programul, definitiile rapoartelor si aspectul listelor nu au fost "
                                            "inlocuite.\r\nDupa corectarea scriptului rulati din nou pachetul: "
                                            "continua de la primul script neaplicat."),
                             QStringLiteral("Actualizare"), ui::MessageBox::Icon::Error);
        return;
    }
    if (result.program.state == updater::ProgramStepResult::State::Refused)
        ui::MessageBox::show(result.program.message, QStringLiteral("Actualizare"), ui::MessageBox::Icon::Error);
    // The success message needs both conditions: no local failure and a program step that was not
    // refused. A refusal was already told just above, so it is not followed by a message of
    // success.
    if (!result.localFailure.isEmpty())
        ui::MessageBox::show(result.localFailure + QStringLiteral("\r\nProgramul, definitiile rapoartelor si aspectul listelor "
                                                                  "au ramas cele instalate."),
                             QStringLiteral("Actualizare"), ui::MessageBox::Icon::Error);
    else if (result.program.state != updater::ProgramStepResult::State::Refused)
        ui::MessageBox::show(QStringLiteral("LOCAL - Actualizare Terminata"), QStringLiteral("Actualizare"));
    // Reached after a local failure or a refused program too, so a further attempt then means
    // starting the updater again.
    m_update->hide();
    m_exit->show();
    m_exit->setFocus();
}

} // namespace tarvix
