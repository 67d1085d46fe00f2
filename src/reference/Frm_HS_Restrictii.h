#pragma once

#include "reference/logic/RestrictionsRequest.h"

#include "database/ResultSet.h"

#include <QWidget>
#include "firmui/FirmWindow.h"

class QTextEdit;

namespace tarvix::ui {
class CommandButton;
class DataGrid;
} // namespace tarvix::ui

namespace tarvix {

// The import restrictions of one customs code, read-only: one row per restriction (`HS_REST`)
// and, for the selected one, its note's general description, details and exceptions. Esc or
// "Inchide Fereastra [Esc]" closes it.
class Frm_HS_Restrictii : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = RestrictionsRequest;

    explicit Frm_HS_Restrictii(QWidget* parent = nullptr);

    // Reads the code's restrictions; a code without any shows an empty window.
    void apply(const Request& request);

    const db::ResultSet& restrictions() const { return m_rows; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void showNote(int row);

    db::ResultSet m_rows;
    ui::DataGrid* m_grid = nullptr;
    ui::CommandButton* m_close = nullptr;
    QTextEdit* m_description = nullptr;
    QTextEdit* m_note = nullptr;
    QTextEdit* m_exceptions = nullptr;
};

} // namespace tarvix
