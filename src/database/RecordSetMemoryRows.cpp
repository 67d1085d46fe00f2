#include "RecordSetMemoryRows.h"

#include <algorithm>

namespace tarvix::db {

RecordSetMemoryRows::RecordSetMemoryRows(std::shared_ptr<RecordSetMemoryStore> store)
    : m_store(std::move(store)), m_view(m_store->rows())
{
    m_store->addListener(this);
}

RecordSetMemoryRows::~RecordSetMemoryRows()
{
    m_store->removeListener(this);
}

void RecordSetMemoryRows::rebuild(const Keep& keep, const Less& less)
{
    QVector<RecordSetRowPtr> view;
    view.reserve(m_store->rows().size());
    for (const RecordSetRowPtr& row : m_store->rows())
        if (!keep || keep(*row))
            view.append(row);
    if (less)
        std::stable_sort(view.begin(), view.end(),
                         [&less](const RecordSetRowPtr& a, const RecordSetRowPtr& b) { return less(*a, *b); });
    m_view = std::move(view);
}

RecordSetRowPtr RecordSetMemoryRows::at(int position) const
{
    if (position < 0 || position >= m_view.size())
        return {};
    return m_view.at(position);
}

int RecordSetMemoryRows::positionOf(qint64 id) const
{
    for (int i = 0; i < m_view.size(); ++i)
        if (m_view.at(i)->id == id)
            return i;
    return -1;
}

std::unique_ptr<RecordSetRows> RecordSetMemoryRows::clone() const
{
    auto copy = std::make_unique<RecordSetMemoryRows>(m_store);
    copy->m_view = m_view;
    return copy;
}

void RecordSetMemoryRows::rowAppended(const RecordSetRowPtr& row)
{
    const int position = int(m_view.size());
    if (m_observer)
        m_observer->beforeInsert(position, position);
    m_view.append(row);
    if (m_observer)
        m_observer->afterInsert(position, position);
}

void RecordSetMemoryRows::rowRemoved(const RecordSetRowPtr& row)
{
    const int position = int(m_view.indexOf(row));
    if (position < 0)
        return;
    if (m_observer)
        m_observer->beforeRemove(position, position);
    m_view.removeAt(position);
    if (m_observer)
        m_observer->afterRemove(position, position);
}

void RecordSetMemoryRows::rowChanged(const RecordSetRowPtr& row)
{
    const int position = int(m_view.indexOf(row));
    if (position >= 0 && m_observer)
        m_observer->changedAt(position);
}

// The row shows again before the first row that follows it in the store and is shown here.
void RecordSetMemoryRows::rowPutBack(const RecordSetRowPtr& row, int index)
{
    const QVector<RecordSetRowPtr>& stored = m_store->rows();
    int position = int(m_view.size());
    for (int i = index + 1; i < stored.size(); ++i) {
        const int shown = int(m_view.indexOf(stored.at(i)));
        if (shown >= 0) {
            position = shown;
            break;
        }
    }
    if (m_observer)
        m_observer->beforeInsert(position, position);
    m_view.insert(position, row);
    if (m_observer)
        m_observer->afterInsert(position, position);
}

} // namespace tarvix::db
