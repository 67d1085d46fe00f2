#pragma once

#include "Database.h"
#include "RecordSetRows.h"
#include "RecordSetSql.h"

#include <QHash>
#include <QList>
#include <functional>

namespace tarvix::db {

// The rows of a large result, read page by page (LIMIT/OFFSET over a total order) as they are
// asked for, with a bounded cache of pages. The row count comes from a COUNT at the start.
// A new row shows at the end until it is stored; a row with a pending edit is held apart from
// the cache. Other users' changes between two pages can shift rows; reload() starts over.
class RecordSetPagedRows : public RecordSetRows {
public:
    RecordSetPagedRows(const Database& db, const RecordSetSql& sql, const QVector<RecordSetColumn>& columns, int total,
                       int pageSize, int cachedPages);

    const RecordSetSql& sql() const { return m_sql; }
    // Counts again and forgets every page, new row and held row: the positions change, so the
    // owner resets its views.
    void reload();
    // Goes through the rows from a position on with one forward query (pending values where a
    // row is held, then the new rows) until the visitor returns false.
    void scan(int from, const std::function<bool(int position, const QVector<QVariant>& values)>& visit) const;
    // Rows held in memory: the cached pages and the new rows.
    int rowsInMemory() const;

    bool isPaged() const override { return true; }
    int count() const override { return m_total + int(m_added.size()); }
    RecordSetRowPtr at(int position) const override;
    int positionOf(qint64 id) const override;
    RecordSetRowPtr createRow(int columnCount) override;
    void append(const RecordSetRowPtr& row) override;
    void remove(const RecordSetRowPtr& row) override;
    void changed(const RecordSetRowPtr& row) override;
    void hold(const RecordSetRowPtr& row, int position) override;
    void release() override;
    std::unique_ptr<RecordSetRows> clone() const override;

private:
    static constexpr qint64 AddedIds = qint64(1) << 31;
    const QVector<RecordSetRowPtr>& page(int index) const;

    Database m_db;
    RecordSetSql m_sql;
    QVector<RecordSetColumn> m_columns;
    int m_total;
    int m_pageSize;
    int m_cachedPages;
    qint64 m_base;
    qint64 m_nextAdded = 0;
    mutable QHash<int, QVector<RecordSetRowPtr>> m_pages;
    mutable QList<int> m_recent; // least recently used first
    QVector<RecordSetRowPtr> m_added;
    RecordSetRowPtr m_held;
    int m_heldPosition = -1;
};

} // namespace tarvix::db
