#include "ColumnSearchResult.h"

#include "database/RecordSet.h"
#include "widgets/DataGrid.h"
#include "widgets/GridBinding.h"
#include "widgets/RecordSetModel.h"

#include <QCoreApplication>
#include "firmui/FirmWindow.h"

namespace tarvix::lookup {

namespace {

// The result holds a connection: it closes while the application still runs its drivers.
void releaseAtExit()
{
    ColumnSearchResult::instance().release();
}

} // namespace

ColumnSearchResult& ColumnSearchResult::instance()
{
    // Never destroyed: released when the application ends.
    static ColumnSearchResult* result = [] {
        auto* r = new ColumnSearchResult;
        qAddPostRoutine(releaseAtExit);
        return r;
    }();
    return *result;
}

ColumnSearchResult::ColumnSearchResult() : m_model(std::make_unique<ui::RecordSetModel>()) {}

ColumnSearchResult::~ColumnSearchResult() = default;

void ColumnSearchResult::replace(std::unique_ptr<db::RecordSet> records)
{
    m_model->setRecordSet(records.get());
    m_records = std::move(records);
}

void ColumnSearchResult::bind(ui::DataGrid& grid)
{
    m_wired.removeAll(QPointer<ui::DataGrid>());
    if (m_wired.contains(&grid)) {
        grid.setSourceModel(m_model.get());
        return;
    }
    ui::BindGridToRecordSet(grid, *m_model, [] { return FirmWindow::commonDatabase(); });
    m_wired << &grid;
}

void ColumnSearchResult::release()
{
    m_model->setRecordSet(nullptr);
    m_records.reset();
}

} // namespace tarvix::lookup
