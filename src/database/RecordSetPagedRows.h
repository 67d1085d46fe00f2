#pragma once

#include "Database.h"
#include "EngineCursor.h"
#include "RecordSetRows.h"
#include "RecordSetSql.h"

#include <QHash>
#include <QList>
#include <functional>
#include <map>

namespace tarvix::db {

class RecordSetReader;

// The rows of a large result, read page by page as they are asked for, with a bounded cache of
// pages. The row count comes from a COUNT at the start.
//
// Pages are read by seeking from the order values of a row whose position is known (an
// anchor): the first and the last row of every read are remembered, so that reading on from a
// page, back from it, or from the last row (the reversed order) costs a page whatever the
// position. A jump to a page with no anchor near it skips rows from the nearest one. Anchors
// are few values per read and their number is bounded.
//
// A new row shows at the end until it is stored; a row with a pending edit is held apart from
// the cache. Other users' changes between two reads can shift rows; reload() starts over.
class RecordSetPagedRows : public RecordSetRows {
public:
    RecordSetPagedRows(const Database& db, const RecordSetSql& sql, const QVector<RecordSetColumn>& columns, int total,
                       int pageSize, int cachedPages);

    const RecordSetSql& sql() const { return m_sql; }
    // Rows stored in the database when counted (new rows not included).
    int storedCount() const { return m_total; }
    // Counts again and forgets every page, new row and held row: the positions change, so the
    // owner resets its views. Anchors are forgotten too, unless the set itself deleted the row
    // at `removed`: the rows around it keep their anchors, those after it one place earlier.
    void reload(int removed = -1);
    // A row known to stand at `position`, by its anchor (RecordSetSql::anchorOf): the pages
    // around it are read from it.
    void addAnchor(int position, const QVector<QVariant>& anchor) const;
    // A row just read (by its key) and counted to stand at `position`: it is held there as
    // read, and the rows around it are read from it as they are asked for; a row among the
    // last half page comes with the last page, read in one go from the last row.
    void place(int position, const QVector<QVariant>& values, const QVector<QVariant>& anchor,
               const QVector<QVariant>& exact);
    // Goes through the rows from a position on (backward: down to the first row) with one
    // query in the order (pending values where a row is held; the new rows after the stored
    // ones) until the visitor returns false. The rows are read through the engine's own
    // interface where it reads the set's columns, streamed unless `fetch` says Whole.
    void scan(int from, bool backward, const std::function<bool(int position, const RecordSetRowView& row)>& visit,
              EngineCursor::Fetch fetch = EngineCursor::Fetch::Streamed) const;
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
    static constexpr int MaxAnchors = 4096;

    // Rows read together at consecutive positions from `first`, with each one's anchor (empty
    // rows where rows were missing).
    struct Run {
        int first = 0;
        QVector<RecordSetRowPtr> rows;
        QVector<QVector<QVariant>> anchors;
    };
    // The rows read of one page: a run of consecutive positions from `first`, which grows
    // forward or backward as rows beside it are asked for.
    struct Page {
        int first = 0;
        QVector<RecordSetRowPtr> rows;
        QVector<QVariant> firstAnchor;
        QVector<QVariant> lastAnchor;
        void take(const Run& run, int from, int to);
    };
    using Take = std::function<bool(const RecordSetReader& reader)>;
    // A row read, and its fields as the driver gives them (the anchor's fields among them).
    using TakeRow = std::function<bool(const RecordSetRowView& row, const std::function<QVariant(int field)>& raw)>;

    Page& page(int index) const;
    void fill(Page& page, int index, int position) const;
    // Reads `limit` rows (all when negative) from a seek after skipping `offset` of them,
    // handing each to `take` until it returns false; returns the rows handed. `anchors`: the
    // reader also gives each row's anchor.
    int fetch(const RecordSetSeek& seek, int offset, int limit, bool anchors, const Take& take) const;
    // The same through the engine's own interface where it reads the set's columns (else
    // through fetch()), each row handed as a typed view.
    int fetchRows(const RecordSetSeek& seek, int offset, int limit, bool anchors, EngineCursor::Fetch fetch,
                  const TakeRow& take) const;
    // Reads `limit` rows from a seek, after skipping `offset` of them, as the rows at positions
    // from `first` on; backward reads give them last first and are put back in order. Short
    // reads (rows gone since the count) leave empty rows where the missing ones would be.
    Run readRun(const RecordSetSeek& seek, int offset, int limit, int first) const;
    RecordSetSeek seekFrom(int anchor, bool backward, bool inclusive) const;

    Database m_db;
    RecordSetSql m_sql;
    QVector<RecordSetColumn> m_columns;
    int m_total;
    int m_pageSize;
    int m_cachedPages;
    qint64 m_base;
    qint64 m_nextAdded = 0;
    mutable QHash<int, Page> m_pages;
    mutable QList<int> m_recent; // least recently used first
    mutable std::map<int, QVector<QVariant>> m_anchors;
    QVector<RecordSetRowPtr> m_added;
    RecordSetRowPtr m_held;
    int m_heldPosition = -1;
};

} // namespace tarvix::db
