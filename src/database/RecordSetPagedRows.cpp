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

void RecordSetPagedRows::reload(int removed)
{
    const RecordSetStatement s = m_sql.count();
    m_total = m_db.scalar(s.sql, s.params).toInt();
    std::map<int, QVector<QVariant>> kept;
    if (removed >= 0) {
        for (const auto& [position, anchor] : m_anchors) {
            if (position < removed)
                kept.emplace(position, anchor);
            else if (position > removed)
                kept.emplace(position - 1, anchor);
        }
    }
    m_anchors = std::move(kept);
    m_pages.clear();
    m_recent.clear();
    m_added.clear();
    m_held.reset();
    m_heldPosition = -1;
    m_base = reserveIds();
    m_nextAdded = 0;
}

void RecordSetPagedRows::addAnchor(int position, const QVector<QVariant>& anchor) const
{
    if (anchor.isEmpty())
        return;
    m_anchors[position] = anchor;
    if (int(m_anchors.size()) <= MaxAnchors)
        return;
    // Keep every other one: jumps stay short everywhere, memory stays bounded.
    bool drop = false;
    for (auto it = m_anchors.begin(); it != m_anchors.end();) {
        if (drop && it->first != position)
            it = m_anchors.erase(it);
        else
            ++it;
        drop = !drop;
    }
}

void RecordSetPagedRows::place(int position, const QVector<QVariant>& values, const QVector<QVariant>& anchor,
                               const QVector<QVariant>& exact)
{
    addAnchor(position, anchor);
    auto row = std::make_shared<RecordSetRow>();
    row->id = m_base + position;
    row->values = values;
    row->exact = exact;
    // A row among the last ones: a list that shows it shows the last rows, those before it
    // too. They are read at once from the last row, half a page or more, in one read.
    const int from = std::max(0, m_total - m_pageSize);
    if (position >= m_total - m_pageSize / 2 && position >= from && position < m_total) {
        const Run run = readRun(seekFrom(-1, true, false), 0, m_total - from, from);
        for (int index = from / m_pageSize; index * m_pageSize < m_total; ++index) {
            Page& p = page(index);
            p.rows.clear();
            p.take(run, std::max(from, index * m_pageSize), std::min(m_total, (index + 1) * m_pageSize));
        }
        // The row found is the current one, as read by its key.
        Page& p = page(position / m_pageSize);
        const int i = position - p.first;
        if (i >= 0 && i < p.rows.size()) {
            p.rows[i] = row;
            return;
        }
    }
    Page& p = page(position / m_pageSize);
    p.first = position;
    p.rows = {row};
    p.firstAnchor = anchor;
    p.lastAnchor = anchor;
}

RecordSetSeek RecordSetPagedRows::seekFrom(int anchor, bool backward, bool inclusive) const
{
    RecordSetSeek seek;
    seek.backward = backward;
    seek.inclusive = inclusive;
    if (anchor >= 0)
        seek.anchor = m_anchors.at(anchor);
    return seek;
}

int RecordSetPagedRows::fetch(const RecordSetSeek& seek, int offset, int limit, bool anchors, const Take& take) const
{
    int taken = 0;
    for (const RecordSetStretch& stretch : m_sql.read(seek)) {
        if (limit >= 0 && taken >= limit)
            break;
        const RecordSetStatement s = m_sql.select(stretch, offset, limit >= 0 ? limit - taken : -1, anchors);
        RecordSetReader reader(m_db, s.sql, s.params);
        int got = 0;
        while (reader.next()) {
            ++got;
            if (!take(reader))
                return taken + got;
        }
        taken += got;
        if (got > 0 || offset == 0) {
            offset = 0;
            continue;
        }
        // Every row of this stretch was skipped: skip the rest in the next one.
        const RecordSetStatement counting = m_sql.count(stretch);
        offset = std::max(0, offset - m_db.scalar(counting.sql, counting.params).toInt());
    }
    return taken;
}

int RecordSetPagedRows::fetchRows(const RecordSetSeek& seek, int offset, int limit, bool anchors,
                                  EngineCursor::Fetch fetch, const TakeRow& take) const
{
    if (!EngineCursor::readsAsEngine(m_db, m_columns)) {
        return this->fetch(seek, offset, limit, anchors, [&](const RecordSetReader& reader) {
            const QVector<QVariant> values = reader.values(m_columns);
            return take(RecordSetRowView(m_columns, values), [&reader](int field) { return reader.raw(field); });
        });
    }
    int taken = 0;
    for (const RecordSetStretch& stretch : m_sql.read(seek)) {
        if (limit >= 0 && taken >= limit)
            break;
        const RecordSetStatement s = m_sql.select(stretch, offset, limit >= 0 ? limit - taken : -1, anchors);
        EngineCursor cursor(m_db, s.sql, s.params, fetch);
        const auto raw = [&cursor](int field) { return cursor.value(field); };
        int got = 0;
        while (cursor.next()) {
            ++got;
            if (!take(RecordSetRowView(m_columns, cursor), raw))
                return taken + got;
        }
        taken += got;
        if (got > 0 || offset == 0) {
            offset = 0;
            continue;
        }
        // Every row of this stretch was skipped: skip the rest in the next one.
        const RecordSetStatement counting = m_sql.count(stretch);
        offset = std::max(0, offset - m_db.scalar(counting.sql, counting.params).toInt());
    }
    return taken;
}

RecordSetPagedRows::Run RecordSetPagedRows::readRun(const RecordSetSeek& seek, int offset, int limit, int first) const
{
    Run run;
    run.first = first;
    run.rows.reserve(limit);
    run.anchors.reserve(limit);
    fetchRows(seek, offset, limit, true, EngineCursor::Fetch::Whole,
              [&](const RecordSetRowView& view, const std::function<QVariant(int)>& raw) {
        auto row = std::make_shared<RecordSetRow>();
        row->values = view.values();
        if (!m_sql.hasKey())
            row->exact = m_sql.exactValuesOf(raw);
        // Anchors are kept where runs and pages begin and end: where reads start from.
        const int read = int(run.rows.size());
        const int position = seek.backward ? first + limit - 1 - read : first + read;
        const bool edge =
            read == 0 || read == limit - 1 || position % m_pageSize == 0 || (position + 1) % m_pageSize == 0;
        run.rows.append(std::move(row));
        run.anchors.append(edge ? m_sql.anchorOf(raw) : QVector<QVariant>());
        return true;
    });
    const int got = int(run.rows.size());
    if (seek.backward) {
        std::reverse(run.rows.begin(), run.rows.end());
        std::reverse(run.anchors.begin(), run.anchors.end());
        // The rows read end where the seek began.
        run.rows.insert(0, limit - got, RecordSetRowPtr());
        run.anchors.insert(0, limit - got, QVector<QVariant>());
    } else {
        run.rows.resize(limit);
        run.anchors.resize(limit);
    }
    for (int i = 0; i < limit; ++i) {
        if (run.rows.at(i))
            run.rows[i]->id = m_base + first + i;
        addAnchor(first + i, run.anchors.at(i)); // where there is one
    }
    return run;
}

RecordSetPagedRows::Page& RecordSetPagedRows::page(int index) const
{
    auto it = m_pages.find(index);
    if (it != m_pages.end()) {
        m_recent.removeOne(index);
        m_recent.append(index);
        return *it;
    }
    while (m_recent.size() >= m_cachedPages)
        m_pages.remove(m_recent.takeFirst());
    m_recent.append(index);
    Page fresh;
    fresh.first = index * m_pageSize;
    return *m_pages.insert(index, fresh);
}

// Puts the rows of a run at positions [from, to) into a page that holds none, or before or
// after the rows it holds.
void RecordSetPagedRows::Page::take(const Run& run, int from, int to)
{
    if (to <= from)
        return;
    const QVector<RecordSetRowPtr> part = run.rows.mid(from - run.first, to - from);
    if (rows.isEmpty()) {
        rows = part;
        first = from;
        firstAnchor = run.anchors.at(from - run.first);
        lastAnchor = run.anchors.at(to - 1 - run.first);
    } else if (to <= first) {
        rows = part + rows;
        first = from;
        firstAnchor = run.anchors.at(from - run.first);
    } else {
        rows += part;
        lastAnchor = run.anchors.at(to - 1 - run.first);
    }
}

// Reads the rows of page `index` that `position` needs: on from the rows the page holds, from
// an anchor inside the page, or the whole page from the nearest anchor (or either end). A read
// that leaves few rows of the page to read goes on into the next page (or the previous one,
// reading backward) when that page holds no rows: a row found again after a sort usually
// stands near the end or the beginning of its page, and its neighbours on the other side of
// the page's edge are shown with it.
void RecordSetPagedRows::fill(Page& p, int index, int position) const
{
    const int start = index * m_pageSize;
    const int end = std::min(start + m_pageSize, m_total);
    const bool previousFree = index > 0 && !m_pages.contains(index - 1);
    const bool nextFree = end < m_total && !m_pages.contains(index + 1);
    const auto forward = [&](const RecordSetSeek& seek, int from) {
        const bool spill = end - from < m_pageSize / 2 && nextFree;
        const int to = spill ? std::min(end + m_pageSize, m_total) : end;
        const Run run = readRun(seek, 0, to - from, from);
        p.take(run, from, end);
        if (spill)
            page(index + 1).take(run, end, to); // after the last use of p: page() may move it
    };
    const auto backward = [&](const RecordSetSeek& seek, int to) {
        const bool spill = to - start < m_pageSize / 2 && previousFree;
        const int from = spill ? start - m_pageSize : start;
        const Run run = readRun(seek, 0, to - from, from);
        p.take(run, start, to);
        if (spill)
            page(index - 1).take(run, from, start);
    };

    if (!p.rows.isEmpty()) {
        const int runEnd = p.first + int(p.rows.size());
        if (position < p.first && !p.firstAnchor.isEmpty()) {
            RecordSetSeek seek;
            seek.backward = true;
            seek.anchor = p.firstAnchor;
            backward(seek, p.first);
            return;
        }
        if (position >= runEnd && !p.lastAnchor.isEmpty()) {
            RecordSetSeek seek;
            seek.anchor = p.lastAnchor;
            forward(seek, runEnd);
            return;
        }
        p.rows.clear(); // rows beside it cannot be sought: read the page again
    }

    // An anchor inside the page: read from it towards the position.
    const auto above = m_anchors.upper_bound(position);
    if (above != m_anchors.begin() && std::prev(above)->first >= start) {
        const int q = std::prev(above)->first;
        forward(seekFrom(q, false, true), q);
        return;
    }
    if (above != m_anchors.end() && above->first < end) {
        const int q = above->first;
        backward(seekFrom(q, true, false), q);
        return;
    }
    // The whole page, skipping rows from the nearest anchor before or after it, or from either
    // end.
    int anchor = -1;
    bool reversed = false;
    int skip = start;
    if (m_total - end < skip) {
        reversed = true;
        skip = m_total - end;
    }
    const auto next = m_anchors.lower_bound(start);
    if (next != m_anchors.begin() && start - std::prev(next)->first - 1 < skip) {
        anchor = std::prev(next)->first;
        reversed = false;
        skip = start - anchor - 1;
    }
    if (next != m_anchors.end() && next->first - end < skip) {
        anchor = next->first;
        reversed = true;
        skip = anchor - end;
    }
    p.take(readRun(seekFrom(anchor, reversed, false), skip, end - start, start), start, end);
}

RecordSetRowPtr RecordSetPagedRows::at(int position) const
{
    if (position < 0 || position >= count())
        return {};
    if (position == m_heldPosition)
        return m_held;
    if (position >= m_total)
        return m_added.at(position - m_total);
    const int index = position / m_pageSize;
    Page& p = page(index);
    if (position < p.first || position >= p.first + p.rows.size())
        fill(p, index, position);
    // Rows removed by another user since the count leave empty places.
    const int i = position - p.first;
    return i >= 0 && i < p.rows.size() ? p.rows.at(i) : RecordSetRowPtr();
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

void RecordSetPagedRows::scan(int from, bool backward,
                              const std::function<bool(int, const RecordSetRowView&)>& visit,
                              EngineCursor::Fetch fetch) const
{
    const auto rowAt = [this](int position, const RecordSetRowView& row, const auto& visitRow) {
        return position == m_heldPosition ? visitRow(RecordSetRowView(m_columns, m_held->values)) : visitRow(row);
    };
    if (!backward) {
        from = std::max(0, from);
        if (from < m_total) {
            // From the nearest anchor at or before the row, or from the first row.
            int anchor = -1;
            int skip = from;
            bool inclusive = false;
            const auto above = m_anchors.upper_bound(from);
            if (above != m_anchors.begin()) {
                anchor = std::prev(above)->first;
                inclusive = anchor == from;
                skip = inclusive ? 0 : from - anchor - 1;
            }
            int position = from;
            bool stopped = false;
            fetchRows(seekFrom(anchor, false, inclusive), skip, -1, false, fetch, [&](const RecordSetRowView& row, const auto&) {
                if (position >= m_total)
                    return false; // rows added by another user since the count
                stopped = !rowAt(position, row, [&](const RecordSetRowView& r) { return visit(position, r); });
                ++position;
                return !stopped;
            });
            if (stopped)
                return;
        }
        for (int i = std::max(0, from - m_total); i < m_added.size(); ++i)
            if (!visit(m_total + i, RecordSetRowView(m_columns, m_added.at(i)->values)))
                return;
        return;
    }

    from = std::min(from, count() - 1);
    for (int i = from - m_total; i >= 0; --i)
        if (!visit(m_total + i, RecordSetRowView(m_columns, m_added.at(i)->values)))
            return;
    const int last = std::min(from, m_total - 1);
    if (last < 0)
        return;
    // From the nearest anchor at or after the row, or from the last row.
    int anchor = -1;
    int skip = m_total - 1 - last;
    bool inclusive = false;
    const auto below = m_anchors.lower_bound(last);
    if (below != m_anchors.end() && below->first - last < skip + 1) {
        anchor = below->first;
        inclusive = anchor == last;
        skip = inclusive ? 0 : anchor - last - 1;
    }
    int position = last;
    fetchRows(seekFrom(anchor, true, inclusive), skip, -1, false, fetch, [&](const RecordSetRowView& row, const auto&) {
        if (position < 0)
            return false;
        const bool more = rowAt(position, row, [&](const RecordSetRowView& r) { return visit(position, r); });
        --position;
        return more;
    });
}

int RecordSetPagedRows::rowsInMemory() const
{
    int rows = int(m_added.size());
    for (const Page& p : m_pages)
        rows += int(p.rows.size());
    return rows;
}

std::unique_ptr<RecordSetRows> RecordSetPagedRows::clone() const
{
    auto copy = std::make_unique<RecordSetPagedRows>(m_db, m_sql, m_columns, m_total, m_pageSize, m_cachedPages);
    copy->m_base = m_base; // same order, same ids: bookmarks pass between the two
    copy->m_anchors = m_anchors;
    return copy;
}

} // namespace tarvix::db
