#pragma once

#include <QList>
#include <QPointer>
#include <memory>

namespace tarvix::db {
class RecordSet;
}

namespace tarvix::ui {
class DataGrid;
class RecordSetModel;
}

namespace tarvix::lookup {

// The one result of the last column search, shared by the whole program: the grid that a
// search bound shows its rows through one model. A new result takes the place of the last one,
// and grids still bound to it show the new rows. A window that bound its grid to the result
// releases it when it closes.
class ColumnSearchResult {
public:
    static ColumnSearchResult& instance();

    // The result's rows; nullptr when there is none.
    db::RecordSet* recordSet() const { return m_records.get(); }
    ui::RecordSetModel& model() const { return *m_model; }
    bool isOpen() const { return bool(m_records); }

    // Puts a new result in place of the last one, which closes.
    void replace(std::unique_ptr<db::RecordSet> records);
    // Shows the result in a grid (writes the grid refuses are shown as its data errors).
    void bind(ui::DataGrid& grid);
    // Closes the result; grids bound to it go empty.
    void release();

private:
    ColumnSearchResult();
    ~ColumnSearchResult();

    std::unique_ptr<ui::RecordSetModel> m_model;
    std::unique_ptr<db::RecordSet> m_records;
    // Grids already wired to the model's data errors.
    QList<QPointer<ui::DataGrid>> m_wired;
};

} // namespace tarvix::lookup
