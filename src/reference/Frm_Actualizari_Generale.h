#pragma once

#include "reference/ReferenceTableLayouts.h"
#include "reference/logic/ReferenceTableRequest.h"
#include "reference/logic/ReferenceTables.h"

#include "database/Database.h"
#include "widgets/PrintGridPreview.h"

#include <QWidget>
#include <map>
#include <memory>
#include "firmui/FirmWindow.h"

class QLabel;

namespace tarvix::ui {
struct GridCellChange;
}

namespace tarvix::db {
class RecordSet;
}
namespace tarvix::ui {
class CommandButton;
class DataGrid;
class RecordSetModel;
} // namespace tarvix::ui

namespace tarvix {

// The general reference table editor: one of fourteen code lists of the firm or the common
// database in an editable grid (`Grid_Actualizare`) bound to the table, with the table's
// columns, lists and rules (the question before a code is changed, values from lists, the
// articles' group, base unit and customs code, the guarantee letters a firm may keep, the
// question before a row is deleted), the units of an article, the column search, the heading
// sort, every row again ("Toate inregistrarile"), the view of the partners with fields as rows,
// print and Excel.
class Frm_Actualizari_Generale : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = ReferenceTableRequest;

    explicit Frm_Actualizari_Generale(QWidget* parent = nullptr);
    ~Frm_Actualizari_Generale() override;

    // Opens the request's table; false (the user was told why) when it cannot be shown.
    bool apply(const Request& request);

    int tableType() const { return m_table.type; }
    // The table's rows as last read or sorted (nullptr when none is open).
    db::RecordSet* tableRecords() const { return m_records.get(); }
    bool onCommonDatabase() const { return m_table.database == ReferenceDatabase::Common; }
    ui::PrintGridOptions printOptions() const;

signals:
    // The column search of the grid ("Cautare" and Ctrl+F): the grid, whose current column is
    // searched and which shows the rows found, the table's rows and the database they live in.
    void columnSearchRequested(tarvix::ui::DataGrid* grid, tarvix::db::RecordSet* records, bool onCommonDatabase);
    // The window closes; the grid has let go of the rows it showed.
    void closing();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct List {
        std::unique_ptr<db::RecordSet> rows;
        ui::RecordSetModel* model = nullptr;
    };

    void buildControls();
    void wireRules();
    bool setUp();
    bool openLists(const db::Database& db);
    void applyLayout();
    void placeGrid();
    void release();
    db::Database database() const;
    QVariant cell(int row, int column) const;

    // Rules of the grid's events.
    bool beforeCellEdit(int row, int column);
    void cellUpdated(int row, int column);
    bool beforeRowUpdate(int row);
    bool checkTypedCode(ui::GridCellChange& change);
    bool beforeDelete(int row);
    void applyUnitLock(int row);
    void openUnits(int row);

    // Commands.
    void allRecords();
    void columnSearch();
    void switchView();
    void print();
    void exportToExcel();
    void headingClicked(int column);
    void showDataViewCaption();

    ReferenceTable m_table;
    ReferenceLayout m_layout;
    std::unique_ptr<db::RecordSet> m_records;
    ui::RecordSetModel* m_model = nullptr;
    std::map<QString, List> m_lists;
    ui::DataGrid* m_grid = nullptr;
    ui::CommandButton* m_allRecords = nullptr;
    ui::CommandButton* m_search = nullptr;
    ui::CommandButton* m_dataView = nullptr;
    ui::CommandButton* m_print = nullptr;
    ui::CommandButton* m_excel = nullptr;
    QLabel* m_requiredLegend = nullptr;
    QLabel* m_escLegend = nullptr;
    int m_gridTopTwips = kReferenceGridTop;
};

} // namespace tarvix
