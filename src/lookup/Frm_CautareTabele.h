#pragma once

#include "lookup/logic/LookupRequest.h"
#include "lookup/logic/LookupRow.h"

#include "database/RecordSetOptions.h"

#include <QDialog>
#include <memory>
#include <optional>
#include "firmui/FirmWindow.h"

class QLabel;
class QPushButton;

namespace tarvix::db {
class RecordSet;
}
namespace tarvix::ui {
class CommandButton;
class DataGrid;
class RecordSetModel;
} // namespace tarvix::ui

namespace tarvix::lookup {

// The pick list "Selectie / Cautare": the rows of a code list, or of the customs tariff at a
// date, as a document grid's request describes them, starting on the first row that begins
// with the typed code. The user moves through it (type-ahead, a column heading sorts a code
// list, "Cautare" searches a column), may add a record to a code list whose table the request
// names, and takes the current row with Enter or a double click. However the window closes
// (Esc and the close box too) it copies its current row into the request's target row, as the
// lookup copies a found row, unless the list is empty; the target gets the focus back.
class Frm_CautareTabele : public QDialog, private FirmWindow {
    Q_OBJECT
public:
    using Request = LookupRequest;

    explicit Frm_CautareTabele(QWidget* parent = nullptr);
    ~Frm_CautareTabele() override;

    // Opens the list of the request; false (the error shown) when it cannot be read.
    bool apply(const Request& request);

    const LookupRequest& request() const { return m_request; }
    bool isAdding() const { return m_adding; }
    // The row the grid shows as current, as the take-over reads it; nothing without one.
    std::optional<LookupRow> currentRow() const;

    void done(int result) override;

signals:
    // The current row was copied into the target row; the text is the found text.
    void rowTakenOver(const QString& resultText);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    bool openList(const db::RecordSetOptions& options);
    void bindList();
    void positionOnTypedValue();
    void takeOver();
    void sortBy(int column);
    void columnSearch();
    void startAdding();
    bool beforeRowStored(int row);
    void rowStored();

    LookupRequest m_request;
    std::unique_ptr<db::RecordSet> m_records;
    ui::RecordSetModel* m_model = nullptr;
    ui::DataGrid* m_grid = nullptr;
    QLabel* m_hint = nullptr;
    QLabel* m_typed = nullptr;
    ui::CommandButton* m_search = nullptr;
    QPushButton* m_add = nullptr;
    bool m_adding = false;
    bool m_takenOver = false;
};

} // namespace tarvix::lookup
