#pragma once

#include "DataGrid.h"
#include "DocumentLines.h"
#include "Guarded.h"
#include "LayoutExtra.h"
#include "MessageBox.h"
#include "ShowError.h"

#include "database/DocumentRecords.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;

namespace tarvix::ui {

// The part of a document editor that does not depend on the kind's key: the message line, the
// refusal of a writing command while viewing, the layout every editor shares
// (setUpDocumentEditor) and the lines grid's layout kept between openings under the window's
// name.
class DocumentEditorBase : public QWidget {
public:
    void setMessage(const QString& text);
    // The refusal of a writing command in view mode ("Doar Vizualizare"); true when refused.
    bool refusedInViewMode() const;

protected:
    explicit DocumentEditorBase(QWidget* parent);

    // Whether the editor was opened to view only.
    virtual bool viewOnly() const = 0;
    virtual DocumentLines* linesPart() const = 0;
    virtual void refreshFooters() = 0;

    // The message line (Lbl_Mesaj) below the lines, at `topTwips`.
    void placeMessage(int topTwips);
    // Enter moves on in the header (but in the code lists named in `noEnter`); the room of a
    // larger screen goes to the lines; the footers follow every stored or deleted line.
    void finishLayout(const LayoutExtra& extra, const QStringList& noEnter = {});
    void restoreLinesLayout();
    void storeLinesLayout();

private:
    QLabel* m_message = nullptr;
};

// The editor of one document of a kind (Key): its header above the grid of its lines and the
// rules every kind shares over its record sets (db::DocumentRecords). "Retine Modificari"
// (saveHeader) writes the header's controls into its row, refuses a new key the kind refuses,
// stores the row and, for a new or re-keyed header, reads the document again under the key now
// stored; "Refresh" reads it again under the key the header shows once the user agrees. A
// window of a kind derives from it and gives its header, its texts and the kind's rules through
// the hooks below.
template <class Key>
class DocumentEditor : public DocumentEditorBase {
public:
    using Records = db::DocumentRecords<Key>;

    db::RecordSet* header() const { return m_records.header.get(); }
    db::RecordSet* lines() const { return m_records.lines.get(); }
    bool consumed() const { return m_consumed; }

    // "Retine Modificari": writes the header (a new document's first), then sets the lines up
    // again. False when refused or failed (reported).
    bool saveHeader();
    // "Refresh": after the question, reads the document again under the key the header shows.
    void refresh();

protected:
    // The titles of the kind's message boxes and the question "Refresh" asks.
    struct Texts {
        QString refusalTitle;
        QString refreshQuestion;
    };
    DocumentEditor(QWidget* parent, Texts texts) : DocumentEditorBase(parent), m_texts(std::move(texts)) {}

    // The kind's record sets under a key, in the editor's mode. Throws DbError.
    virtual Records readRecords(const Key& key) const = 0;
    // Writes the header's controls into its row; `changed` tells whether any value differed.
    // Returns the text that refuses a value (nothing is written then), or the empty text.
    virtual QString writeHeader(db::RecordSet& header, bool& changed) = 0;
    // The refusal of a new key (stored: the key before, none for a new document), or the empty
    // text.
    virtual QString keyRefusal(const std::optional<Key>& stored, const Key& typed) = 0;
    // The key the header's controls show.
    virtual Key keyShown() const = 0;
    // Shows the header's row in the controls (the code lists read again first when `lists`).
    virtual void showHeader(bool lists) = 0;
    // What "Refresh" shows after its question; `reread` when the document was read again.
    virtual void afterRefresh(bool reread) = 0;
    // Whether goods were consumed from the stored document (a failing check counts as none).
    virtual bool consumedFrom(const Key& key) const = 0;
    // The text of a document that no longer exists.
    virtual QString missingText(const Key& key) const = 0;
    // The document was read; true to go on (the kind may change its mode and read it again).
    virtual bool opened(const Key&) { return true; }
    // A new document's header row was added: its starting values.
    virtual void startNew(db::RecordSet&) {}

    // Reads the document under a key (none for a new one) and shows it: a document that is not
    // found is reported; a new one gets its header row; the header, the lines grid with its
    // layout and the footers follow, and whether goods were consumed from it. False when it
    // cannot be shown.
    bool openDocument(const Key& key, bool adding);
    // Reads the record sets under a key and binds the lines; a failure is shown, false.
    bool openRecords(const Key& key);
    void release();

    Records m_records;
    bool m_consumed = false;
    // The header holds values typed since it was last stored.
    bool m_unsaved = false;

private:
    Texts m_texts;
};

template <class Key>
bool DocumentEditor<Key>::openRecords(const Key& key)
{
    linesPart()->bind(nullptr);
    m_records = {};
    m_unsaved = false;
    try {
        m_records = readRecords(key);
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
    linesPart()->bind(m_records.lines.get());
    return true;
}

template <class Key>
void DocumentEditor<Key>::release()
{
    if (DocumentLines* part = linesPart())
        part->bind(nullptr);
    m_records = {};
}

template <class Key>
bool DocumentEditor<Key>::openDocument(const Key& key, bool adding)
{
    if (!openRecords(key))
        return false;
    if (!adding && !m_records.onRow()) {
        MessageBox::show(missingText(key), MessageBox::titleMessage(), MessageBox::Icon::Error);
        return false;
    }
    if (!opened(key))
        return false;
    if (adding) {
        m_records.header->addNew();
        startNew(*m_records.header);
    }
    showHeader(true);
    linesPart()->setUp();
    restoreLinesLayout();
    refreshFooters();
    m_consumed = false;
    if (!adding)
        m_consumed = consumedFrom(key);
    return true;
}

template <class Key>
bool DocumentEditor<Key>::saveHeader()
{
    if (refusedInViewMode() || !m_records.onRow())
        return false; // no row was read: there is nothing to store
    if (!linesPart()->grid()->commitEdits())
        return false;
    db::RecordSet& row = *m_records.header;
    bool changed = false;
    const QString refusal = writeHeader(row, changed);
    m_unsaved = m_unsaved || changed;
    if (!refusal.isEmpty()) { // nothing was written into the row
        MessageBox::show(refusal, m_texts.refusalTitle, MessageBox::Icon::Error);
        return false;
    }
    const std::optional<Key> stored = Records::storedKey(row);
    const Key typed = Records::currentKey(row);
    const bool rekeyed = !stored || !(*stored == typed);
    if (rekeyed) {
        if (const QString refused = keyRefusal(stored, typed); !refused.isEmpty()) {
            MessageBox::show(refused, m_texts.refusalTitle, MessageBox::Icon::Error);
            return false;
        }
    }
    try {
        row.update();
    } catch (const std::exception& e) {
        MessageBox::show(numberedErrorText(e), QString(), MessageBox::Icon::None);
        return false;
    }
    m_unsaved = false;
    // A new or re-keyed header: its lines are read under the key now stored.
    if (rekeyed) {
        if (!openRecords(typed))
            return false;
        showHeader(false);
    }
    linesPart()->setUp();
    refreshFooters();
    return true;
}

template <class Key>
void DocumentEditor<Key>::refresh()
{
    if (refusedInViewMode())
        return;
    const auto answer = MessageBox::show(m_texts.refreshQuestion, MessageBox::titleMessage(),
                                         MessageBox::Icon::Question, MessageBox::Buttons::YesNoCancel);
    const bool reread = answer == MessageBox::Answer::Yes && openRecords(keyShown());
    afterRefresh(reread);
    refreshFooters();
}

} // namespace tarvix::ui
