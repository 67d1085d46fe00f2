#pragma once

#include "firmui/FirmWindow.h"

#include "database/ResultSet.h"

#include <QList>
#include <QStringList>
#include <QWidget>

namespace tarvix::ui {

class CommandButton;
class LookupCombo;

// A small window of the open firm that picks one record by its code in a lookup list, to open
// it in its editor ("Modifica", after which the window closes) or to delete it after a question
// ("Sterge Fisa", after which the list is read again so that several can go in a row). The two
// buttons share one place: the opener shows one. A derived window names its controls and gives
// the list's rows, the editor it opens and the deletion.
class RecordPickerWindow : public QWidget, protected FirmWindow {
    Q_OBJECT
public:
    // Shows the delete button (else the open one) and reads the list.
    void showFor(bool forDelete);
    // Reads the list; a failure is shown and leaves the list empty. The box is emptied.
    void reload();
    // The open button: the chosen code must be in the list and given.
    void openChosen();
    // The delete button: the same checks, then the question; Yes deletes (a record still in use
    // is refused with "Exista inregistrari legate"), then the list is read again.
    void deleteChosen();

protected:
    // The names and texts of one picker window.
    struct Names {
        QString window, title;
        QString list, openButton;  // object names (the delete button is CmdSterge)
        QStringList captions;      // of the list's two columns
        QList<int> widthsTwips;
        QString openLabel, deleteLabel; // the list's name in the required-field messages
    };
    RecordPickerWindow(const Names& names, QWidget* parent);

    LookupCombo* list() const { return m_list; }

private:
    // The list's rows (code, description); may throw.
    virtual db::ResultSet readRows(const db::Database& firm) const = 0;
    // Opens the record's editor.
    virtual void openRecord(const QString& code) = 0;
    // The question asked before `code` is deleted.
    virtual QString deleteQuestion(const QString& code) const = 0;
    // Deletes the record in one transaction; throws DbError.
    virtual void deleteRecord(const db::Database& firm, const QString& code) const = 0;

    Names m_names;
    LookupCombo* m_list = nullptr;
    CommandButton* m_open = nullptr;
    CommandButton* m_delete = nullptr;
};

} // namespace tarvix::ui
