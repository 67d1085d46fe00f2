/*
 * Lets the user choose one record from a list and either open or delete it. The constructor builds
 * both buttons but loads no rows; showFor must follow, as it chooses the button and fills the list
 * through reload. Opening a record closes the window, while deleting one keeps it and reloads the
 * list for the next choice.
 */
#include "firmui/RecordPickerWindow.h"

#include "database/DbError.h"
#include "database/EngineDialect.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/Guarded.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ShowError.h"

namespace tarvix::ui {

RecordPickerWindow::RecordPickerWindow(const Names& names, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_names(names)
{
    setObjectName(names.window);
    setWindowTitle(names.title);
    // The close() in openChosen therefore also ends this object, so no plain pointer to the window
    // may be used after it.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(twips(4680), twips(2820));
    m_list = placeTwips(new LookupCombo(this), names.list, 600, 960, 3480, 315);
    m_open = placeTwips(new CommandButton(QStringLiteral("Modifica"), this), names.openButton, 1560, 1560, 1560, 495);
    m_open->setPlain(0x00FFFF80);
    m_delete =
        placeTwips(new CommandButton(QStringLiteral("Sterge Fisa"), this), QStringLiteral("CmdSterge"), 1560, 1560, 1560, 495);
    m_delete->setPlain(0x008080FF);
    m_delete->hide(); // the two share their place: the opener shows one
    connect(m_open, &CommandButton::clicked, this, &RecordPickerWindow::openChosen);
    connect(m_delete, &CommandButton::clicked, this, &RecordPickerWindow::deleteChosen);
}

void RecordPickerWindow::showFor(bool forDelete)
{
    m_open->setVisible(!forDelete);
    m_delete->setVisible(forDelete);
    reload();
}

void RecordPickerWindow::reload()
{
    db::ResultSet rows;
    guarded([&] { rows = readRows(firmDatabase()); });
    m_list->setRows(rows);
    m_list->setColumns(m_names.captions, m_names.widthsTwips);
    // Empties the choice, so that a code just deleted does not stay selected.
    m_list->setValue(QVariant());
}

void RecordPickerWindow::openChosen()
{
    // CheckRequired is asked only once checkText has passed, and a true result from it stops the
    // opening with the window still there.
    if (!m_list->checkText() || CheckRequired(m_list->value(), m_names.openLabel, ShowRequiredMessage))
        return;
    openRecord(m_list->value().toString());
    close();
}

void RecordPickerWindow::deleteChosen()
{
    if (!m_list->checkText() || CheckRequired(m_list->value(), m_names.deleteLabel, ShowRequiredMessage))
        return;
    const QString code = m_list->value().toString();
    // No is the default answer, so a hasty Enter deletes nothing. No and Cancel both fall through
    // to the reload, which clears the choice.
    const auto answer = MessageBox::showWithDefault(deleteQuestion(code), QStringLiteral("CONFIRMARE STERGERE"),
                                                    MessageBox::Icon::Question, MessageBox::Buttons::YesNoCancel,
                                                    MessageBox::Answer::No);
    if (answer == MessageBox::Answer::Yes) {
        const db::Database firm = firmDatabase();
        try {
            deleteRecord(firm, code);
        } catch (const db::DbError& e) {
            // An integrity violation means that other rows still refer to the record, so the user
            // is told that in place of the database's own code and text.
            if (firm.engineDialect().isIntegrityViolation(e))
                MessageBox::show(QStringLiteral("Exista inregistrari legate\r\nNu se poate sterge"),
                                 MessageBox::titleMessage(), MessageBox::Icon::Error);
            else
                MessageBox::show(QStringLiteral("Eroare : ") + e.nativeCode() + QStringLiteral("\r\n") + e.message(),
                                 QStringLiteral("EROARE"), MessageBox::Icon::Error);
            // A failed delete skips the reload, so the list and the chosen code stay as they were.
            return;
        } catch (const std::exception& e) {
            showError(e);
            return;
        }
    }
    reload();
}

} // namespace tarvix::ui
