#pragma once

#include "reference/logic/TariffBrowserRequest.h"

#include "widgets/PrintGridPreview.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include "firmui/FirmWindow.h"

class QAbstractItemModel;
class QLabel;
class QPushButton;
class QTextEdit;

namespace tarvix::db {
class RecordSet;
}
namespace tarvix::ui {
class CommandButton;
class DataGrid;
class RecordSetModel;
} // namespace tarvix::ui

namespace tarvix {

// The tariff browser: one level of the customs tariff of the common database in a read-only
// grid (`Grid_HS`), with the drill-down to the rows of the next level that belong to the current
// row (a new browser replaces this one), every row of the level again ("Toate inregistrarile"),
// the column search, type-ahead find, the notes of sections and chapters under the grid
// (`Txt_Comentarii`), the explanatory notes and tax rates of the current row, print and Excel.
// The caption carries the level's record count. Nothing here writes to a database.
class Frm_HS : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = TariffBrowserRequest;

    explicit Frm_HS(QWidget* parent = nullptr);
    ~Frm_HS() override;

    // Shows the request's level: its rows, the notes box and the buttons of the level, the
    // caption and the code columns' captions and widths.
    void apply(const Request& request);

    // Opens the browser on a level: closes every other window except the main one (this
    // browser too), then opens a new browser with the request.
    static Frm_HS* openAtLevel(const TariffBrowserRequest& request);

    int level() const { return m_request.level; }
    const TariffBrowserRequest& request() const { return m_request; }
    // The level record set: the rows of the level query (nullptr when it could not be read).
    db::RecordSet* levelRecords() const { return m_level.get(); }
    // The searched field of the column search: the level's field at the grid's current column,
    // in square brackets.
    QString searchColumn() const;
    // The settings of the grid printout.
    ui::PrintGridOptions printOptions() const;

signals:
    // The column search of the grid (its button and Ctrl+F): the grid (whose current column is
    // searched and which shows the rows found), the level record set (the query and settings to
    // start from) and whether the search runs on the common database. The search owns every
    // check of the column, its warning for a column that holds no text included.
    void columnSearchRequested(tarvix::ui::DataGrid* grid, tarvix::db::RecordSet* records, bool onCommonDatabase);
    // The window closes; the grid has let go of the rows it showed.
    void closing();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void arrangeForLevel();
    bool openLevel();
    void bindLevel();
    void release();
    void applyCodeColumns();
    QVariant currentValue(int column) const;

    void allRecords();
    void drillDown();
    void columnSearch();
    void taxRates();
    void explanatoryNotes();
    void print();
    void exportToExcel();
    void gridRebound();
    void currentRowChanged(int row);
    void activated();

    TariffBrowserRequest m_request;
    std::unique_ptr<db::RecordSet> m_level;
    ui::RecordSetModel* m_model = nullptr;
    ui::DataGrid* m_grid = nullptr;
    QTextEdit* m_notes = nullptr;
    ui::CommandButton* m_allRecords = nullptr;
    ui::CommandButton* m_taxRates = nullptr;
    ui::CommandButton* m_search = nullptr;
    ui::CommandButton* m_link = nullptr;
    ui::CommandButton* m_print = nullptr;
    QPushButton* m_explanatory = nullptr;
    ui::CommandButton* m_excel = nullptr;
    QLabel* m_typedText = nullptr;
    QLabel* m_hint = nullptr;
    // The row whose note the box shows, in the rows shown then.
    QPointer<QAbstractItemModel> m_noteModel;
    int m_noteRow = -1;
};

} // namespace tarvix
