#pragma once

#include "lookup/logic/QueryBuilderRequest.h"

#include "database/ResultSet.h"

#include <QWidget>
#include <memory>
#include "firmui/FirmWindow.h"

class QLabel;
class QPlainTextEdit;

namespace tarvix::db {
class RecordSet;
}
namespace tarvix::ui {
class CommandButton;
class DataGrid;
class GridDropDown;
class LookupCombo;
class RecordSetModel;
class ResultSetModel;
} // namespace tarvix::ui

namespace tarvix::lookup {

struct QueryField;

// The query builder: the user picks a table or view of the firm database (or the menu fixes
// one), ticks the columns to show and gives conditions by an operator and a value; "1. Genereaza
// Script SQL" writes the SELECT into the text box, which the user may edit. "2. Ruleaza Script"
// runs the text on the firm database under the keyword guard and as one read-only query
// (ReadOnlyQuery), and shows the rows and their count; "3. Salveaza Script" saves the text under
// a name in the common database, from where the list of saved queries loads it again; "Export
// Excel" writes the rows to a workbook. Nothing else is written.
class Frm_Cautare_Selectie : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = QueryBuilderRequest;

    explicit Frm_Cautare_Selectie(QWidget* parent = nullptr);
    ~Frm_Cautare_Selectie() override;

    // The caption, and the table: a given one is chosen and locked, none leaves the choice open.
    void apply(const Request& request);

    // The table whose field list is loaded.
    const QString& table() const { return m_table; }
    db::RecordSet* fieldList() const { return m_fields.get(); }
    // The rows of the last run; an empty result before any run.
    const db::ResultSet& result() const { return m_result; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void loadTableList();
    void loadScriptList();
    void loadFieldList();
    void formatFieldGrid();
    void loadOperators(const QString& typeLetter);
    bool operatorChosen(int row, const QVariant& description);
    QList<QueryField> fields() const;
    void closeResult();

    void generate();
    void run();
    void save();
    void scriptChosen();
    void exportToExcel();
    bool guardPasses(const QString& text) const;

    QString m_table;
    std::unique_ptr<db::RecordSet> m_fields;
    ui::RecordSetModel* m_fieldModel = nullptr;
    ui::ResultSetModel* m_operators = nullptr;
    std::shared_ptr<ui::GridDropDown> m_operatorList;
    db::ResultSet m_scripts;
    db::ResultSet m_result;
    bool m_hasResult = false;

    ui::LookupCombo* m_tables = nullptr;
    ui::DataGrid* m_fieldGrid = nullptr;
    QPlainTextEdit* m_sql = nullptr;
    ui::LookupCombo* m_scriptNames = nullptr;
    QLabel* m_count = nullptr;
    ui::DataGrid* m_resultGrid = nullptr;
    QList<ui::CommandButton*> m_buttons;
};

} // namespace tarvix::lookup
