#pragma once

#include "RecordSetMemoryStore.h"
#include "RecordSetRows.h"

#include <functional>

namespace tarvix::db {

// One cursor's view of rows loaded whole: the store's rows, filtered and sorted in memory.
// Rows added through any view of the store appear at the end of every view.
class RecordSetMemoryRows : public RecordSetRows, private RecordSetMemoryStore::Listener {
public:
    using Keep = std::function<bool(const RecordSetRow&)>;
    using Less = std::function<bool(const RecordSetRow&, const RecordSetRow&)>;

    explicit RecordSetMemoryRows(std::shared_ptr<RecordSetMemoryStore> store);
    ~RecordSetMemoryRows() override;

    // Shows the store's rows that `keep` accepts (all when unset), in a stable sort by `less`
    // (the store's order when unset).
    void rebuild(const Keep& keep, const Less& less);
    // The rows behind this view, all of them, for another view of the same rows.
    const std::shared_ptr<RecordSetMemoryStore>& store() const { return m_store; }

    bool isPaged() const override { return false; }
    int count() const override { return int(m_view.size()); }
    RecordSetRowPtr at(int position) const override;
    int positionOf(qint64 id) const override;
    RecordSetRowPtr createRow(int columnCount) override { return m_store->createRow(columnCount); }
    void append(const RecordSetRowPtr& row) override { m_store->append(row); }
    void remove(const RecordSetRowPtr& row) override { m_store->remove(row); }
    void changed(const RecordSetRowPtr& row) override { m_store->changed(row); }
    std::unique_ptr<RecordSetRows> clone() const override;

private:
    void rowAppended(const RecordSetRowPtr& row) override;
    void rowRemoved(const RecordSetRowPtr& row) override;
    void rowChanged(const RecordSetRowPtr& row) override;
    void rowPutBack(const RecordSetRowPtr& row, int index) override;

    std::shared_ptr<RecordSetMemoryStore> m_store;
    QVector<RecordSetRowPtr> m_view;
};

} // namespace tarvix::db
