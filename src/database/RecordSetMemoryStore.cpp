#include "RecordSetMemoryStore.h"

#include <algorithm>

namespace tarvix::db {

void RecordSetMemoryStore::load(QVector<QVariant> values)
{
    auto row = std::make_shared<RecordSetRow>();
    row->id = m_nextId++;
    row->values = std::move(values);
    m_rows.append(std::move(row));
}

RecordSetRowPtr RecordSetMemoryStore::createRow(int columnCount)
{
    auto row = std::make_shared<RecordSetRow>();
    row->id = m_nextId++;
    row->values.resize(columnCount);
    return row;
}

void RecordSetMemoryStore::append(const RecordSetRowPtr& row)
{
    m_rows.append(row);
    const QList<Listener*> listeners = m_listeners;
    for (Listener* l : listeners)
        l->rowAppended(row);
}

void RecordSetMemoryStore::remove(const RecordSetRowPtr& row)
{
    m_rows.removeOne(row);
    const QList<Listener*> listeners = m_listeners;
    for (Listener* l : listeners)
        l->rowRemoved(row);
}

void RecordSetMemoryStore::changed(const RecordSetRowPtr& row)
{
    const QList<Listener*> listeners = m_listeners;
    for (Listener* l : listeners)
        l->rowChanged(row);
}

void RecordSetMemoryStore::putBack(const RecordSetRowPtr& row, int index)
{
    if (m_rows.contains(row))
        return;
    index = std::clamp(index, 0, int(m_rows.size()));
    m_rows.insert(index, row);
    const QList<Listener*> listeners = m_listeners;
    for (Listener* l : listeners)
        l->rowPutBack(row, index);
}

} // namespace tarvix::db
