#pragma once

#include "entries/logic/EntryEditorRequest.h"
#include "entries/logic/EntryRecords.h"

#include "widgets/DocumentEditor.h"
#include "firmui/FirmWindow.h"

namespace tarvix {

class EntryCommands;
class EntryHeaderPanel;
class EntryLinesGrid;

// The import entry editor (ui::DocumentEditor): the header of one entry above the grid of its
// lines, opened to view, modify or add (EntryEditorRequest). It reads the entry when it opens
// (an entry that cannot be read is reported and the editor does not open), remembers the lines
// grid's layout, and when it closes recalculates the values of a stored entry that it was
// opened to modify or to add and that is not validated, reporting a failing recalculation. A
// validated entry opens to view only; the main fields of an entry from which goods were
// consumed stay locked while it is modified, and its key does not change.
class Frm_INTRARI : public ui::DocumentEditor<db::EntryKey>, private FirmWindow {
    Q_OBJECT
public:
    using Request = entries::EntryEditorRequest;

    explicit Frm_INTRARI(QWidget* parent = nullptr);
    ~Frm_INTRARI() override;

    bool apply(const Request& request);

    EditorMode mode() const { return m_mode; }
    EntryHeaderPanel* headerPanel() const { return m_header; }
    EntryLinesGrid* linesGrid() const { return m_lines; }

    void refreshFooters() override;

protected:
    void closeEvent(QCloseEvent* event) override;

    bool viewOnly() const override { return m_mode == EditorMode::View; }
    ui::DocumentLines* linesPart() const override;
    Records readRecords(const db::EntryKey& key) const override;
    QString writeHeader(db::RecordSet& header, bool& changed) override;
    QString keyRefusal(const std::optional<db::EntryKey>& stored, const db::EntryKey& typed) override;
    db::EntryKey keyShown() const override;
    void showHeader(bool lists) override;
    void afterRefresh(bool reread) override;
    bool consumedFrom(const db::EntryKey& key) const override;
    QString missingText(const db::EntryKey& key) const override;
    bool opened(const db::EntryKey& key) override;
    void startNew(db::RecordSet& header) override;

private:
    void finishEntry();

    EditorMode m_mode = EditorMode::View;
    EntryHeaderPanel* m_header = nullptr;
    EntryLinesGrid* m_lines = nullptr;
    EntryCommands* m_commands = nullptr;
};

} // namespace tarvix
