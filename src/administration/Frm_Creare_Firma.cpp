/*
 * Runs the firm editor window in two modes that share one set of controls. Creation checks the
 * boxes, opens an administrator's connection to the common database, makes the firm's database and
 * then stores the picture. Editing reads the current firm's row into the boxes and into m_loaded;
 * a save compares the boxes with that copy, writes the row and renews the session's declarant and
 * signatory values. apply() chooses the mode after construction. m_loaded must hold the row as
 * last read, since it decides what counts as the user's edit.
 */
#include "Frm_Creare_Firma.h"

#include "administration/logic/AdminText.h"
#include "CitirePicture.h"
#include "administration/logic/FirmCreation.h"
#include "administration/logic/FirmDatabaseName.h"
#include "administration/logic/FirmRecordStore.h"
#include "administration/logic/SessionLogin.h"
#include "SessionRights.h"
#include "database/Dialect.h"
#include "widgets/UnloadWindow.h"

#include "database/DbError.h"
#include "database/RecordSetDataError.h"
#include "session/AppState.h"
#include "session/LoginService.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include <algorithm>

namespace tarvix {

using ui::MessageBox;

namespace {

// Only a text of no characters gives the fallback; a text of spaces counts as filled in and is
// returned as it is.
QString orDefault(const QString& text, const QString& fallback)
{
    return text.isEmpty() ? fallback : text;
}

} // namespace

// The window deletes itself when closed, so it has to be created with new. applyMode() runs here
// with the default of m_createMode, so the controls already suit creation before apply() is
// called.
Frm_Creare_Firma::Frm_Creare_Firma(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Creare_Firma"));
    setWindowTitle(QStringLiteral("Creare Firma Noua"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_c = admin::FirmEditorControls::build(this);

    // editingFinished comes when Enter is pressed or the box loses focus, not at each key, so the
    // rule does not rewrite a name while it is being typed.
    connect(m_c.databaseName, &QLineEdit::editingFinished, this, &Frm_Creare_Firma::applyNameRule);
    connect(m_c.databasePath, &QLineEdit::editingFinished, this,
            [this] { m_c.databasePath->setText(m_c.databasePath->text().trimmed()); });
    connect(m_c.useOsSecurity, &QCheckBox::toggled, this, [this](bool on) {
        m_c.adminName->setEnabled(!on);
        m_c.adminPassword->setEnabled(!on);
    });
    connect(m_c.create, &QPushButton::clicked, this, &Frm_Creare_Firma::createFirm);
    connect(m_c.save, &QPushButton::clicked, this, &Frm_Creare_Firma::saveFirm);
    connect(m_c.choosePicture, &QPushButton::clicked, this, &Frm_Creare_Firma::choosePicture);

    applyMode();
    setWindowState(Qt::WindowMaximized);
}

// The mode has to be set before applyMode(), which reads it. The row to edit is the one of the
// session's CurrentFirmFiscalCode, so the current firm must be selected before editing is
// requested.
void Frm_Creare_Firma::apply(const Request& request)
{
    m_createMode = request.create;
    applyMode();
    if (!m_createMode)
        loadCurrentFirm();
}

void Frm_Creare_Firma::applyMode()
{
    for (QWidget* w : m_c.creationOnly)
        w->setVisible(m_createMode);
    m_c.save->setVisible(!m_createMode);
    // Hidden first and shown again only for creation on a server without roles, so a change from
    // creation to editing does not leave the note behind.
    m_c.embeddedNote->setVisible(false);
    // The embedded server has no logins: its databases are made under the system's user.
    const bool embedded = !admin::SessionLogin::server(session()).dialect().hasRoles();
    if (m_createMode && embedded) {
        // createFirm() uses the system's authentication on such a server whatever the check box
        // says, so these three controls have nothing to decide.
        for (QWidget* w : {static_cast<QWidget*>(m_c.adminName), static_cast<QWidget*>(m_c.adminPassword),
                           static_cast<QWidget*>(m_c.useOsSecurity)})
            w->setEnabled(false);
        m_c.embeddedNote->setText(admin::AdminText::noLogins());
        m_c.embeddedNote->setVisible(true);
    }
}

void Frm_Creare_Firma::loadCurrentFirm()
{
    const AppState& state = session();
    // The fiscal code is the key by which the row is loaded and updated, so it is locked while
    // editing.
    QLineEdit* fiscalCode = m_c.firmBoxes.value(QStringLiteral("Firma_CF"));
    fiscalCode->setReadOnly(true);
    fiscalCode->setEnabled(false);
    try {
        const auto values = admin::FirmRecordStore::load(state.CommonConnection, state.CurrentFirmFiscalCode);
        if (!values) {
            MessageBox::error(QStringLiteral("Firma cu codul fiscal %1 nu mai exista in lista firmelor.")
                                  .arg(state.CurrentFirmFiscalCode));
            return;
        }
        // Kept exactly as read: saveFirm() passes it to the update as the state the row should
        // still have, and takeOtherUsersChanges() uses it to tell edited boxes from untouched
        // ones.
        m_loaded = *values;
        for (const admin::FirmField& f : admin::FirmFields::all())
            showValue(f, values->value(f.column));
    } catch (const db::DbError& e) {
        MessageBox::error(admin::AdminText::error(QStringLiteral("Eroare: "), e));
        return;
    }
    const QImage picture = admin::CitirePicture::LoadLetterhead(state.CommonConnection, state.CurrentFirmFiscalCode);
    if (!picture.isNull())
        m_c.logo->setPixmap(QPixmap::fromImage(picture));
}

// The file name is derived from the cleaned name, so running the rule replaces whatever stood in
// the file box. createFirm() therefore calls it only when cleaning would change the name, which
// keeps a file name typed by hand.
void Frm_Creare_Firma::applyNameRule()
{
    const QString cleaned = admin::FirmDatabaseName::clean(m_c.databaseName->text());
    m_c.databaseName->setText(cleaned);
    m_c.databaseFile->setText(admin::FirmDatabaseName::fileNameFor(cleaned));
}

void Frm_Creare_Firma::showValue(const admin::FirmField& field, const QString& text)
{
    // A stored text longer than the column shows whole (the box would cut it); the save
    // refuses it unless it is left as it was or shortened to the width.
    QLineEdit* box = m_c.firmBoxes.value(field.control);
    // The limit is set before the text, because QLineEdit truncates to its maximum length. With a
    // column width of 30, a stored text of 42 characters sets the limit to 42, and one of 12
    // leaves it at 30.
    box->setMaxLength(std::max(field.width, int(text.size())));
    box->setText(text);
}

admin::FirmValues Frm_Creare_Firma::firmValues() const
{
    admin::FirmValues values;
    for (const admin::FirmField& f : admin::FirmFields::all())
        values.insert(f.column, m_c.firmBoxes.value(f.control)->text());
    return values;
}

// Returns the path only if it names an existing file, otherwise an empty text, which both callers
// take as no picture to store.
QString Frm_Creare_Firma::chosenPicture() const
{
    const QString path = m_c.fileName->text();
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

void Frm_Creare_Firma::createFirm()
{
    // The name rule runs when the box is left; a name typed and never left is tidied here.
    if (m_c.databaseName->text() != admin::FirmDatabaseName::clean(m_c.databaseName->text()))
        applyNameRule();

    const QString fiscalCode = m_c.firmBoxes.value(QStringLiteral("Firma_CF"))->text();
    // The results are gathered with |=, which still calls the check on its right when missing is
    // already true, so one press reports each empty box. With || the checks would stop at the
    // first.
    bool missing = ui::CheckRequired(m_c.databaseName->text(), QStringLiteral("Nume Baza De Date"), ui::ShowRequiredMessage);
    missing |= ui::CheckRequired(m_c.firmBoxes.value(QStringLiteral("Firma_Nume"))->text(), QStringLiteral("Nume Firma"),
                                 ui::ShowRequiredMessage);
    missing |= ui::CheckRequired(fiscalCode, QStringLiteral("Cod Fiscal"), ui::ShowRequiredMessage);
    if (missing)
        return;

    const db::Server server = admin::SessionLogin::server(session());
    const bool osSecurity = m_c.useOsSecurity->isChecked() || !server.dialect().hasRoles();
    if (!osSecurity) {
        bool loginMissing = ui::CheckRequired(m_c.adminPassword->text(), QStringLiteral("Parola sa"), ui::ShowRequiredMessage);
        loginMissing |= ui::CheckRequired(m_c.adminName->text(), QStringLiteral("Nume sa"), ui::ShowRequiredMessage);
        if (loginMissing)
            return;
    }

    admin::FirmCreationRequest request;
    request.firm = firmValues();
    request.databaseName = m_c.databaseName->text();
    request.folder = m_c.databasePath->text().trimmed();
    request.fileName = m_c.databaseFile->text().trimmed();
    // Both checks of the request answer with a text to show, empty when there is nothing against
    // it. This one runs before the administrator's connection is opened; checkExisting() needs
    // that connection.
    const QString refusal = admin::FirmCreation::checkRequest(server, request);
    if (!refusal.isEmpty()) {
        MessageBox::show(refusal, MessageBox::titleError(), MessageBox::Icon::Error);
        return;
    }

    const db::Credentials admin =
        LoginService::credentialsFor(server, osSecurity, m_c.adminName->text(), m_c.adminPassword->text());
    try {
        // The administrator's connection to the session's own common database, so that the
        // firm's row lands where CommonConnection and the firm selection read it.
        const db::Database adminCommon = server.openCommon(admin, admin::SessionLogin::commonDatabaseName(session()));
        const QString existing = admin::FirmCreation::checkExisting(server, admin, adminCommon, request);
        if (!existing.isEmpty()) {
            MessageBox::show(existing, MessageBox::titleError(), MessageBox::Icon::Error);
            return;
        }
        // An empty folder means the server's own one. It is written back to the box so that the
        // user sees where the database is placed.
        if (request.folder.trimmed().isEmpty()) {
            request.folder = admin::FirmCreation::serverFolder(server);
            m_c.databasePath->setText(request.folder);
        }
        admin::FirmCreation::create(server, admin, adminCommon, request);

        // The firm exists by now, so a letterhead that cannot be stored gives its own message and
        // does not stop the report that the firm was created.
        const QString picture = chosenPicture();
        QString why;
        if (!picture.isEmpty() && !admin::CitirePicture::StoreLetterhead(adminCommon, fiscalCode, picture, &why)
            && !why.isEmpty())
            MessageBox::error(QStringLiteral("Antetul firmei nu a putut fi salvat:") + admin::AdminText::crlf() + why);
    } catch (const db::DbError& e) {
        MessageBox::show(admin::AdminText::error(QStringLiteral("Eroare: "), e), QString(), MessageBox::Icon::Error);
        return;
    }
    MessageBox::info(QStringLiteral("FIRMA A FOST CREATA"));
}

void Frm_Creare_Firma::takeOtherUsersChanges()
{
    // The boxes the user changed keep the edits; the others show what the row holds now, which
    // becomes the reference of the next save (so that it writes only the user's edits).
    std::optional<admin::FirmValues> now;
    try {
        now = admin::FirmRecordStore::load(commonDatabase(),
                                           firmFiscalCode());
    } catch (const db::DbError&) {
    }
    if (!now)
        return; // deleted (or unreadable): the next save is refused again
    // Suppose a box was read as A and the row now holds C. Left at A, the box changes to C; edited
    // to B, it keeps B, and with C as the new reference the next save sees B as an edit made over
    // C.
    for (const admin::FirmField& f : admin::FirmFields::all()) {
        if (m_c.firmBoxes.value(f.control)->text() == m_loaded.value(f.column))
            showValue(f, now->value(f.column));
    }
    // Replaced only after the loop, which needs the old reference to recognise the untouched
    // boxes.
    m_loaded = *now;
}

void Frm_Creare_Firma::saveFirm()
{
    AppState& state = session();
    if (!admin::SessionRights::requireWrite(state.CommonConnection))
        return;
    const admin::FirmValues values = firmValues();
    const QString tooLong = admin::FirmRecordStore::tooLong(values, m_loaded);
    if (!tooLong.isEmpty()) {
        MessageBox::show(tooLong, MessageBox::titleError(), MessageBox::Icon::Error);
        return;
    }
    try {
        // Old and new values go in together, so that a row which no longer matches m_loaded is
        // refused instead of overwritten.
        admin::FirmRecordStore::update(state.CommonConnection, state.CurrentFirmFiscalCode, m_loaded, values);
    } catch (const db::RecordSetDataError& e) {
        // Another user changed or deleted the row since it was read.
        takeOtherUsersChanges();
        MessageBox::show(e.message() + admin::AdminText::crlf()
                             + QStringLiteral("Valorile schimbate in fereastra au ramas, celelalte arata datele de acum; "
                                              "apasati din nou OK pentru a le scrie sau inchideti fereastra."),
                         MessageBox::titleError(), MessageBox::Icon::Error);
        return;
    } catch (const db::DbError& e) {
        MessageBox::error(admin::AdminText::error(QStringLiteral("Eroare: "), e));
        return;
    }
    // The session changes only after the row was written, so a refused save leaves its old values.
    // Empty boxes become defaults: an empty Functie_1 gives "Director", an empty Nume_1 a single
    // space.
    state.CurrentFirmDeclarantCode = orDefault(values.value(QStringLiteral("Cod_Declarant")), QStringLiteral("XXX"));
    state.CurrentFirmDeclarantName = orDefault(values.value(QStringLiteral("Nume_Declarant")), QStringLiteral("XXX"));
    state.SignatoryName1 = orDefault(values.value(QStringLiteral("Nume_1")), QStringLiteral(" "));
    state.SignatoryFunction1 = orDefault(values.value(QStringLiteral("Functie_1")), QStringLiteral("Director"));
    state.SignatoryName2 = orDefault(values.value(QStringLiteral("Nume_2")), QStringLiteral(" "));
    state.SignatoryFunction2 = orDefault(values.value(QStringLiteral("Functie_2")), QStringLiteral(" "));

    const QString picture = chosenPicture();
    QString why;
    if (!picture.isEmpty()
        && !admin::CitirePicture::StoreLetterhead(state.CommonConnection, state.CurrentFirmFiscalCode, picture, &why)) {
        // The row is saved; the window stays open so that another picture can be chosen.
        if (!why.isEmpty())
            MessageBox::error(QStringLiteral("Antetul firmei nu a putut fi salvat:") + admin::AdminText::crlf() + why);
        return;
    }
    MessageBox::show(QStringLiteral("Actualizare Terminata"), QString(), MessageBox::Icon::Information);
    // Reached only when the row and the chosen picture, if there is one, are stored. Closing
    // destroys the window, so no member may be used after this.
    ui::unloadWindow(this);
}

// A cancelled dialog also drops an earlier choice: the file box is cleared, so chosenPicture()
// returns an empty text and the next save stores no picture.
void Frm_Creare_Firma::choosePicture()
{
    const QString path = chooseFile ? chooseFile(this)
                                    : QFileDialog::getOpenFileName(this, QStringLiteral("Open Image File...."), QString(),
                                                                   QStringLiteral("Image Files (*.gif *.bmp *.jpg)"));
    if (path.isEmpty()) {
        MessageBox::show(QStringLiteral("Nume fisier invalid sau nu este tip imagine"), QStringLiteral("Eroare"),
                         MessageBox::Icon::Warning);
        m_c.fileName->clear();
        return;
    }
    // The path is what gets stored later; the pixmap is only a preview, and a file that Qt cannot
    // decode leaves the preview as it was.
    m_c.fileName->setText(path);
    QPixmap picture(path);
    if (!picture.isNull())
        m_c.logo->setPixmap(picture);
}

} // namespace tarvix
