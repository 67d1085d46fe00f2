#pragma once

#include "takeover/logic/ImportModelEditorRequest.h"
#include "takeover/logic/ImportModelRecords.h"

#include "firmui/FirmWindow.h"

#include <QHash>
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tarvix::ui {
class CommandButton;
class DataGrid;
class GridDropDown;
class RecordSetModel;
class ResultSetModel;
} // namespace tarvix::ui

namespace tarvix {

// "Setare preluare fisiere": makes or changes one import model. The header's boxes above (the
// kind of file, how it is read, its destination) show the fields the chosen kind uses; the grid
// below holds the model's columns: for each file column the destination table (from the
// destination's tables) and field (from the table's fields), whose type and length fill Format
// and the greatest size. "Retine Modificari" stores the header, as does entering the grid; the
// grid stores a column row when it is left. F1 opens the help at the window's topic.
class Frm_Structura_Fisiere : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = ImportModelEditorRequest;
    static constexpr char kHelpTopic[] = "G0002";

    explicit Frm_Structura_Fisiere(QWidget* parent = nullptr);
    ~Frm_Structura_Fisiere() override;

    // Add: a new model; otherwise the model the request names. False when it cannot be read.
    bool apply(const Request& request);

    db::RecordSet* header() const { return m_records.header.get(); }
    db::RecordSet* columns() const { return m_records.columns.get(); }

    // "Retine Modificari": stores the header. False when refused or failed (shown when `report`).
    bool saveHeader(bool report = true);
    // Entering the grid: the destination is required; the header is stored and the
    // destination's tables listed.
    bool enterGrid();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void buildGrid();
    bool openModel(const QString& name);
    void showHeader();
    void layOutKind();
    bool layOutStructure(bool checkRequired);
    void setUpGrid(const QString& kind, const QString& structure);
    void placeField(QWidget* field, bool right, int top);
    void showField(QWidget* field, bool shown);
    void loadFieldList(int row);
    void cellStored(int row, int column);
    bool beforeRowUpdate(int row);
    QString kind() const;
    QString structure() const;

    EditorMode m_mode = EditorMode::View;
    bool m_stored = false;    // the header has a stored row
    bool m_layingOut = false; // a layout runs (its messages move the focus)
    QString m_storedName;     // the stored model's name
    QString m_tablesFor;      // the destination whose tables are listed
    takeover::ImportModelRecords m_records;
    QHash<int, QWidget*> m_boxes;   // header field -> its control
    QHash<QWidget*, QLabel*> m_labels;
    QComboBox* m_destination = nullptr;
    QComboBox* m_kind = nullptr;
    QComboBox* m_structure = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_sortOrder = nullptr;
    QPlainTextEdit* m_schemaIni = nullptr;
    QCheckBox* m_columnHeader = nullptr;
    ui::DataGrid* m_grid = nullptr;
    ui::RecordSetModel* m_model = nullptr;
    ui::ResultSetModel* m_tableList = nullptr;
    ui::ResultSetModel* m_fieldList = nullptr;
    std::shared_ptr<ui::GridDropDown> m_tables;
    std::shared_ptr<ui::GridDropDown> m_fields;
};

} // namespace tarvix
