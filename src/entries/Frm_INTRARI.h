#pragma once

#include "entries/logic/EntryEditorRequest.h"
#include "entries/logic/EntryRecords.h"

#include <QWidget>

class QCheckBox;
class QLabel;

namespace tarvix {

class EntryCommands;
class EntryHeaderPanel;
class EntryLinesGrid;

// The import entry editor: the header of one entry above the grid of its lines, opened to
// view, modify or add (EntryEditorRequest). It reads the entry when it opens (an entry that
// cannot be read is reported and the editor does not open), remembers the lines grid's
// layout, and when it closes recalculates the values of a stored entry that it was opened to
// modify or to add and that is not validated, reporting a failing recalculation. A validated
// entry opens to view only; the main fields of an entry from which goods were consumed stay
// locked while it is modified.
class Frm_INTRARI : public QWidget {
    Q_OBJECT
public:
    using Request = entries::EntryEditorRequest;

    explicit Frm_INTRARI(QWidget* parent = nullptr);
    ~Frm_INTRARI() override;

    bool apply(const Request& request);

    EditorMode mode() const { return m_mode; }
    bool consumed() const { return m_consumed; }
    db::RecordSet* header() const { return m_records.header.get(); }
    db::RecordSet* lines() const { return m_records.lines.get(); }
    EntryHeaderPanel* headerPanel() const { return m_header; }
    EntryLinesGrid* linesGrid() const { return m_lines; }

    // "Retine Modificari": writes the header (a new entry's first), then sets the lines grid
    // up again. False when refused (view mode, a value that cannot be stored).
    bool saveHeader();
    // "Refresh": after the question, reads the entry again under the key the header shows;
    // on every answer the header shows its row again and the footers their totals.
    void refresh();
    void refreshFooters();
    void setMessage(const QString& text);
    // The refusal of a writing command in view mode; true when refused.
    bool refusedInViewMode() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool openRecords(const db::EntryKey& key);
    db::EntryKey keyShown() const;
    void finishEntry();
    void release();

    EditorMode m_mode = EditorMode::View;
    bool m_consumed = false;
    entries::EntryRecords m_records;
    EntryHeaderPanel* m_header = nullptr;
    EntryLinesGrid* m_lines = nullptr;
    EntryCommands* m_commands = nullptr;
    QLabel* m_message = nullptr;
};

} // namespace tarvix
