#include "RecordSetPagedRows.h"

#include "RecordSetReader.h"

#include <algorithm>

namespace tarvix::db {

RecordSetPagedRows::RecordSetPagedRows(const Database& db, const RecordSetSql& sql, const QVector<RecordSetColumn>& columns,
                                       int total, int pageSize, int cachedPages)
    : m_db(db), m_sql(sql), m_columns(columns), m_total(total), m_pageSize(std::max(1, pageSize)),
      m_cachedPages(std::max(2, cachedPages)), m_base(reserveIds())
{
}

void RecordSetPagedRows::reload()
{
    const RecordSetStatement s = m_sql.count();
    m_total = m_db.scalar(s.sql, s.params).toInt();
    m_pages.clear();
    m_recent.clear();
    m_added.clear();
    m_held.reset();
    m_heldPosition = -1;
    m_base = reserveIds();
    m_nextAdded = 0;
}

const QVector<RecordSetRowPtr>& RecordSetPagedRows::page(int index) const
{
    auto it = m_pages.find(index);
    if (it != m_pages.end()) {
        m_recent.removeOne(index);
        m_recent.append(index);
        return *it;
    }
    const int offset = index * m_pageSize;
    const RecordSetStatement s = m_sql.page(offset, m_pageSize);
    RecordSetReader reader(m_db, s.sql, s.params);
    QVector<RecordSetRowPtr> rows;
    rows.reserve(m_pageSize);
    while (reader.next()) {
        auto row = std::make_shared<RecordSetRow>();
        row->id = m_base + offset + rows.size();
        row->values = reader.values(m_columns);
        rows.append(std::move(row));
    }
    while (m_recent.size() >= m_cachedPages)
        m_pages.remove(m_recent.takeFirst());
    m_recent.append(index);
    return *m_pages.insert(index, std::move(rows));
}

RecordSetRowPtr RecordSetPagedRows::at(int position) const
{
    if (position < 0 || position >= count())
        return {};
    if (position == m_heldPosition)
        return m_held;
    if (position >= m_total)
        return m_added.at(position - m_total);
    const QVector<RecordSetRowPtr>& rows = page(position / m_pageSize);
    const int inPage = position % m_pageSize;
    // Rows removed by another user since the count leave the end of the last page short.
    return inPage < rows.size() ? rows.at(inPage) : RecordSetRowPtr();
}

int RecordSetPagedRows::positionOf(qint64 id) const
{
    if (id >= m_base && id < m_base + m_total)
        return int(id - m_base);
    for (int i = 0; i < m_added.size(); ++i)
        if (m_added.at(i)->id == id)
            return m_total + i;
    return -1;
}

RecordSetRowPtr RecordSetPagedRows::createRow(int columnCount)
{
    auto row = std::make_shared<RecordSetRow>();
    row->id = m_base + AddedIds + m_nextAdded++;
    row->values.resize(columnCount);
    return row;
}

void RecordSetPagedRows::append(const RecordSetRowPtr& row)
{
    const int position = count();
    if (m_observer)
        m_observer->beforeInsert(position, position);
    m_added.append(row);
    if (m_observer)
        m_observer->afterInsert(position, position);
}

void RecordSetPagedRows::remove(const RecordSetRowPtr& row)
{
    const int index = int(m_added.indexOf(row));
    if (index < 0)
        return; // a stored row: the owner reloads after deleting it
    const int position = m_total + index;
    if (m_heldPosition == position)
        release();
    if (m_observer)
        m_observer->beforeRemove(position, position);
    m_added.removeAt(index);
    if (m_observer)
        m_observer->afterRemove(position, position);
}

void RecordSetPagedRows::changed(const RecordSetRowPtr& row)
{
    const int position = positionOf(row->id);
    if (position >= 0 && m_observer)
        m_observer->changedAt(position);
}

void RecordSetPagedRows::hold(const RecordSetRowPtr& row, int position)
{
    m_held = row;
    m_heldPosition = position;
}

void RecordSetPagedRows::release()
{
    m_held.reset();
    m_heldPosition = -1;
}

void RecordSetPagedRows::scan(int from, const std::function<bool(int, const QVector<QVariant>&)>& visit) const
{
    from = std::max(0, from);
    if (from < m_total) {
        const RecordSetStatement s = m_sql.from(from);
        RecordSetReader reader(m_db, s.sql, s.params);
        for (int position = from; position < m_total && reader.next(); ++position) {
            const bool more = position == m_heldPosition ? visit(position, m_held->values)
                                                          : visit(position, reader.values(m_columns));
            if (!more)
                return;
        }
    }
    for (int i = std::max(0, from - m_total); i < m_added.size(); ++i)
        if (!visit(m_total + i, m_added.at(i)->values))
            return;
}

int RecordSetPagedRows::rowsInMemory() const
{
    int rows = int(m_added.size());
    for (const QVector<RecordSetRowPtr>& page : m_pages)
        rows += int(page.size());
    return rows;
}

std::unique_ptr<RecordSetRows> RecordSetPagedRows::clone() const
{
    auto copy = std::make_unique<RecordSetPagedRows>(m_db, m_sql, m_columns, m_total, m_pageSize, m_cachedPages);
    copy->m_base = m_base; // same order, same ids: bookmarks pass between the two
    return copy;
}

} // namespace tarvix::db
