#include "RecordSet.h"

#include "DbError.h"
#include "EngineCursor.h"
#include "RecordSetLink.h"
#include "RecordSetMemoryRows.h"
#include "RecordSetPagedRows.h"
#include "RecordSetReader.h"
#include "RecordSetSql.h"
#include "RecordSetValues.h"

#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

namespace tarvix::db {

namespace {

bool isPlainIdentifier(const QString& name)
{
    static const QRegularExpression rule(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return rule.match(name).hasMatch();
}

int indexIn(const QVector<RecordSetColumn>& columns, const QString& name)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

RecordSet::RecordSet(const Database& db, const RecordSetOptions& options) : m_db(db), m_options(options) {}

RecordSet::~RecordSet()
{
    // Views of shared rows must stop listening before this object goes.
    m_rows.reset();
}

std::unique_ptr<RecordSet> RecordSet::open(const Database& db, const RecordSetOptions& options)
{
    std::unique_ptr<RecordSet> records(new RecordSet(db, options));
    records->describe();
    records->m_rows = records->buildRows();
    records->m_rows->setObserver(records.get());
    records->m_position = 0;
    return records;
}

std::unique_ptr<RecordSet> RecordSet::disconnected(const QVector<RecordSetColumn>& columns, const ResultSet& rows)
{
    if (rows.fieldCount() != columns.size())
        throw std::invalid_argument("a disconnected record set needs one column for each field of its rows");
    std::unique_ptr<RecordSet> records(new RecordSet(Database(), RecordSetOptions()));
    records->m_disconnected = true;
    records->m_columns = columns;
    for (RecordSetColumn& c : records->m_columns) {
        c.key = false; // no table behind the rows: nothing to key them by
        if (c.sqlName.isEmpty())
            c.sqlName = c.name;
    }
    auto store = std::make_shared<RecordSetMemoryStore>(RecordSetRows::reserveIds());
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVector<QVariant> values = rows.row(r);
        for (int c = 0; c < values.size(); ++c)
            values[c] = RecordSetValues::fromDriver(records->m_columns.at(c), values.at(c));
        store->load(std::move(values));
    }
    records->m_rows = std::make_unique<RecordSetMemoryRows>(std::move(store));
    records->m_rows->setObserver(records.get());
    records->m_position = 0;
    return records;
}

void RecordSet::describe()
{
    RecordSetSql sql(m_db.dialect(), m_options.sql, m_options.params);
    const RecordSetStatement s = sql.describe();
    RecordSetReader reader(m_db, s.sql, s.params);
    m_columns = reader.describe();

    for (const QString& name : m_options.dateColumns)
        m_columns[requireColumn(m_columns, name)].kind = RecordSetColumnKind::Date;
    for (const QString& name : m_options.lockedColumns)
        m_columns[requireColumn(m_columns, name)].locked = true;
    for (const RecordSetSortKey& key : m_options.orderBy)
        requireColumn(m_columns, key.column);
    for (const QString& name : m_options.keyColumns) {
        const int i = requireColumn(m_columns, name);
        m_columns[i].key = true;
        m_keys << i;
    }
    if (m_options.table.isEmpty()) {
        // A read-only set that names no key: the rows of one table are told apart by that
        // table's primary key when the result holds it, not by every column.
        if (m_keys.isEmpty())
            m_keys = reader.tableKey(m_db, m_options.sql);
        return;
    }

    if (!isPlainIdentifier(m_options.table))
        throw std::invalid_argument("the base table is no plain identifier: " + m_options.table.toStdString());
    if (m_options.keyColumns.isEmpty())
        throw std::invalid_argument("an updatable record set needs the key columns of its table");
    if (m_options.updatableColumns.isEmpty()) {
        for (RecordSetColumn& c : m_columns)
            c.updatable = true;
    } else {
        for (const QString& name : m_options.updatableColumns)
            m_columns[requireColumn(m_columns, name)].updatable = true;
    }
    for (const RecordSetJoinedTable& joined : m_options.joinedTables) {
        if (!isPlainIdentifier(joined.table))
            throw std::invalid_argument("a joined table is no plain identifier: " + joined.table.toStdString());
        if (joined.keyColumns.isEmpty() || joined.columns.isEmpty())
            throw std::invalid_argument("a joined table needs its key columns and the columns written to it");
        for (const QString& name : joined.keyColumns)
            if (!isPlainIdentifier(m_columns.at(requireColumn(m_columns, name)).sqlName))
                throw std::invalid_argument("a joined table's key column is no plain identifier: "
                                            + name.toStdString());
        for (const QString& name : joined.columns)
            m_columns[requireColumn(m_columns, name)].updatable = true;
    }
    for (const RecordSetColumn& c : m_columns)
        if ((c.key || c.updatable) && !isPlainIdentifier(c.sqlName))
            throw std::invalid_argument("a written column is no plain identifier: " + c.sqlName.toStdString());
}

QVector<RecordSetColumn> RecordSet::tableColumns(int joinedTable) const
{
    QVector<RecordSetColumn> columns = m_columns;
    if (joinedTable < 0) {
        // The base table: every written column but those of the joined tables.
        for (const RecordSetJoinedTable& joined : m_options.joinedTables)
            for (const QString& name : joined.columns)
                columns[requireColumn(columns, name)].updatable = false;
        return columns;
    }
    const RecordSetJoinedTable& joined = m_options.joinedTables.at(joinedTable);
    for (RecordSetColumn& c : columns) {
        c.key = false;
        c.updatable = false;
    }
    for (const QString& name : joined.keyColumns)
        columns[requireColumn(columns, name)].key = true;
    for (const QString& name : joined.columns)
        columns[requireColumn(columns, name)].updatable = true;
    return columns;
}

QStringList RecordSet::fieldNames() const
{
    QStringList names;
    for (const RecordSetColumn& c : m_columns)
        names << c.name;
    return names;
}

ResultSet RecordSet::rows() const
{
    ResultSet result(fieldNames());
    result.reserve(rowCount());
    if (RecordSetPagedRows* pages = paged()) { // every row kept: read whole, not streamed
        pages->scan(0, false, [&result](int, const RecordSetRowView& row) {
            row.appendTo(result);
            return true;
        }, EngineCursor::Fetch::Whole);
        return result;
    }
    forEachRow([&result](const RecordSetRowView& row) {
        row.appendTo(result);
        return true;
    });
    return result;
}

void RecordSet::forEachRow(const std::function<bool(const RecordSetRowView& row)>& visit) const
{
    if (RecordSetPagedRows* pages = paged()) { // one query in the order, not a page at a time
        pages->scan(0, false, [&visit](int, const RecordSetRowView& row) { return visit(row); });
        return;
    }
    for (int position = 0; position < rowCount(); ++position)
        if (!visit(RecordSetRowView(m_columns, m_rows->at(position)->values)))
            return;
}

void RecordSet::forEachRow(const std::function<bool(const QVector<QVariant>& values)>& visit) const
{
    forEachRow([&visit](const RecordSetRowView& row) { return visit(row.values()); });
}

int RecordSet::columnIndex(const QString& name) const
{
    const int i = indexIn(m_columns, name);
    if (i < 0)
        throw std::out_of_range("unknown field " + name.toStdString());
    return i;
}

// ---- reading the rows -------------------------------------------------------------------

// The statements of the rows: a paged set filters and sorts in SQL, in the order of its sort,
// then of the default order, then of the key (or of every column without one), which is the
// order a set loaded whole shows after sorting its rows in memory.
RecordSetSql RecordSet::makeSql(bool paged) const
{
    RecordSetSql sql(m_db.dialect(), m_options.sql, m_options.params);
    sql.setColumns(m_columns);
    RecordSetCondition condition;
    if (m_link && m_linkValues)
        condition.andWhere(m_link->condition(m_columns, *m_linkValues));
    if (paged)
        condition.andWhere(m_filter);
    sql.setCondition(condition);
    sql.setOrder(paged ? m_sort + m_options.orderBy : m_options.orderBy);
    QVector<int> tieBreak = m_keys;
    if (tieBreak.isEmpty())
        for (int i = 0; i < m_columns.size(); ++i)
            tieBreak << i;
    sql.setTieBreak(tieBreak, !m_keys.isEmpty());
    return sql;
}

void RecordSet::applyInMemory(RecordSetMemoryRows& rows) const
{
    RecordSetMemoryRows::Keep keep;
    if (m_keep || !m_filter.isEmpty()) {
        auto filter = std::make_shared<RecordSetCondition::Matcher>(m_filter, m_columns);
        keep = [this, filter](const RecordSetRow& row) {
            if (!filter->matches(RecordSetRowView(m_columns, row.values)))
                return false;
            return !m_keep || m_keep(RecordSetRecord(m_columns, row.values));
        };
    }
    RecordSetMemoryRows::Less less;
    if (!m_sort.isEmpty()) {
        QVector<QPair<int, bool>> keys;
        for (const RecordSetSortKey& k : m_sort)
            keys.append({columnIndex(k.column), k.descending});
        less = [keys](const RecordSetRow& a, const RecordSetRow& b) {
            for (const auto& [column, descending] : keys) {
                const int c = RecordSetValues::compare(a.values.at(column), b.values.at(column));
                if (c != 0)
                    return descending ? c > 0 : c < 0;
            }
            return false;
        };
    }
    rows.rebuild(keep, less);
}

std::unique_ptr<RecordSetRows> RecordSet::buildRows() const
{
    if (m_disconnected) { // the set's own rows are all there is
        auto rows = std::make_unique<RecordSetMemoryRows>(static_cast<const RecordSetMemoryRows&>(*m_rows).store());
        if (m_keep || !m_filter.isEmpty() || !m_sort.isEmpty())
            applyInMemory(*rows);
        return rows;
    }
    if (m_link && !m_linkValues) // no header row: no lines
        return std::make_unique<RecordSetMemoryRows>(std::make_shared<RecordSetMemoryStore>(RecordSetRows::reserveIds()));

    const RecordSetSql sql = makeSql(false);
    const RecordSetStatement counting = sql.count();
    const int total = m_db.scalar(counting.sql, counting.params).toInt();
    if (total <= m_options.wholeLoadLimit) {
        auto store = std::make_shared<RecordSetMemoryStore>(RecordSetRows::reserveIds());
        const RecordSetStatement s = sql.whole();
        RecordSetReader reader(m_db, s.sql, s.params);
        while (reader.next())
            store->load(reader.values(m_columns));
        auto rows = std::make_unique<RecordSetMemoryRows>(store);
        if (m_keep || !m_filter.isEmpty() || !m_sort.isEmpty())
            applyInMemory(*rows);
        return rows;
    }
    if (m_keep)
        throw std::logic_error("a predicate filter needs a record set loaded whole");
    return pagedRows(m_filter.isEmpty() ? std::optional<int>(total) : std::nullopt);
}

// The rows read in pages under the current filter and sort; `shown` is their count when known
// (a new sort of the same rows), else they are counted.
std::unique_ptr<RecordSetRows> RecordSet::pagedRows(std::optional<int> shown) const
{
    const RecordSetSql sql = makeSql(true);
    if (!shown) {
        const RecordSetStatement s = sql.count();
        shown = m_db.scalar(s.sql, s.params).toInt();
    }
    return std::make_unique<RecordSetPagedRows>(m_db, sql, m_columns, *shown, m_options.pageSize,
                                                m_options.cachedPages);
}

void RecordSet::replaceRows(std::unique_ptr<RecordSetRows> rows, const std::optional<RecordSetBookmark>& keep)
{
    emit aboutToBeReset();
    m_pending.reset();
    m_rows = std::move(rows);
    m_rows->setObserver(this);
    int position = 0;
    if (keep) {
        try {
            const int found = locate(*keep);
            if (found >= 0)
                position = found;
        } catch (const DbError&) {
            // the rows are there; only the old row could not be looked up
        }
    }
    m_position = position;
    emit wasReset();
    emit currentChanged(m_position);
}

int RecordSet::rowsInMemory() const
{
    const RecordSetPagedRows* pages = paged();
    return pages ? pages->rowsInMemory() : rowCount();
}

RecordSetPagedRows* RecordSet::paged() const
{
    return dynamic_cast<RecordSetPagedRows*>(m_rows.get());
}

QVariant RecordSet::value(int position, int column) const
{
    const RecordSetRowPtr row = m_rows->at(position);
    return row ? row->values.value(column) : QVariant();
}

QVariant RecordSet::originalValue(int position, int column) const
{
    const RecordSetRowPtr row = m_rows->at(position);
    return row ? row->originalValues().value(column) : QVariant();
}

RecordSetRow::State RecordSet::rowState(int position) const
{
    const RecordSetRowPtr row = m_rows->at(position);
    return row ? row->state : RecordSetRow::State::Stored;
}

// ---- cursor, bookmarks, find --------------------------------------------------------------

bool RecordSet::moveTo(int position)
{
    position = std::clamp(position, -1, rowCount());
    if (position == m_position)
        return true;
    if (!settlePending() || !settleFollowers())
        return false;
    m_position = std::clamp(position, -1, rowCount());
    emit currentChanged(m_position);
    refreshFollowers();
    return true;
}

RecordSetBookmark RecordSet::bookmark() const
{
    const RecordSetRowPtr row = currentRow();
    if (!row)
        return {};
    return {row->id, row->values, row->exact};
}

int RecordSet::locate(const RecordSetBookmark& bookmark) const
{
    if (!bookmark.isValid())
        return -1;
    const int known = m_rows->positionOf(bookmark.rowId);
    if (known >= 0)
        return known;
    RecordSetPagedRows* pages = paged();
    if (!pages || bookmark.values.size() != m_columns.size())
        return -1;

    // A paged set after a new query, filter or sort: read the row again by its key (its order
    // values may have changed), count the rows before it in the order, and read its page from
    // the row itself.
    QVector<int> identity = m_keys;
    if (identity.isEmpty())
        for (int i = 0; i < m_columns.size(); ++i)
            identity << i;
    const QVector<QVariant>& stored = bookmark.exact.size() == m_columns.size() ? bookmark.exact : bookmark.values;
    QVector<QVariant> identityValues;
    for (int i : identity)
        identityValues << stored.at(i);
    QVector<QVariant> values, anchor, exact;
    {
        const RecordSetStatement s = pages->sql().matching(identity, identityValues);
        RecordSetReader reader(m_db, s.sql, s.params);
        if (!reader.next())
            return -1;
        values = reader.values(m_columns);
        anchor = pages->sql().anchorOf(reader);
        if (!pages->sql().hasKey())
            exact = pages->sql().exactValuesOf(reader);
    }
    const RecordSetStatement before = pages->sql().countBefore(anchor);
    const int position = m_db.scalar(before.sql, before.params).toInt();
    if (position >= pages->storedCount())
        return -1; // rows changed by another user since the count
    pages->place(position, values, anchor, exact);
    return position;
}

bool RecordSet::moveToBookmark(const RecordSetBookmark& bookmark)
{
    const int position = locate(bookmark);
    return position >= 0 && moveTo(position);
}

int RecordSet::find(const Predicate& match, int from, bool backward) const
{
    return findRow([&match](const RecordSetRowView& row) { return match(RecordSetRecord(row)); }, from, backward);
}

int RecordSet::find(const RecordSetCondition& match, int from, bool backward) const
{
    match.check(m_columns);
    const RecordSetCondition::Matcher matcher(match, m_columns);
    return findRow([&matcher](const RecordSetRowView& row) { return matcher.matches(row); }, from, backward);
}

int RecordSet::findRow(const std::function<bool(const RecordSetRowView&)>& match, int from, bool backward) const
{
    const int count = rowCount();
    if (RecordSetPagedRows* pages = paged()) {
        if (backward && from < 0)
            return -1;
        int found = -1;
        pages->scan(backward ? from : std::max(0, from), backward, [&](int position, const RecordSetRowView& row) {
            if (!match(row))
                return true;
            found = position;
            return false;
        });
        return found;
    }
    if (!backward) {
        for (int p = std::max(0, from); p < count; ++p)
            if (match(RecordSetRowView(m_columns, m_rows->at(p)->values)))
                return p;
    } else {
        for (int p = std::min(from, count - 1); p >= 0; --p)
            if (match(RecordSetRowView(m_columns, m_rows->at(p)->values)))
                return p;
    }
    return -1;
}

// ---- filter, sort, query, clone -----------------------------------------------------------

// Shows the rows again under the current filter and sort: a set loaded whole re-filters its
// own rows, a paged set reads them again (counting them again only when the filter changed).
void RecordSet::rebuildView(const std::optional<RecordSetBookmark>& keep, bool filterChanged)
{
    if (auto* rows = dynamic_cast<RecordSetMemoryRows*>(m_rows.get())) {
        auto view = rows->clone();
        applyInMemory(static_cast<RecordSetMemoryRows&>(*view));
        replaceRows(std::move(view), keep);
    } else if (RecordSetPagedRows* pages = paged()) {
        replaceRows(pagedRows(filterChanged ? std::nullopt : std::optional<int>(pages->storedCount())), keep);
    } else {
        replaceRows(buildRows(), keep);
    }
    emit reordered(m_position);
}

bool RecordSet::setFilter(const RecordSetCondition& condition)
{
    condition.check(m_columns);
    if (!settlePending() || !settleFollowers())
        return false;
    const std::optional<RecordSetBookmark> keep = bookmark();
    const RecordSetCondition previous = m_filter;
    m_filter = condition;
    try {
        rebuildView(keep, true);
    } catch (...) {
        m_filter = previous;
        throw;
    }
    refreshFollowers();
    return true;
}

bool RecordSet::setFilter(const Predicate& keep)
{
    if (isPaged())
        throw std::logic_error("a predicate filter needs a record set loaded whole");
    if (!settlePending() || !settleFollowers())
        return false;
    const std::optional<RecordSetBookmark> current = bookmark();
    m_keep = keep;
    rebuildView(current, true);
    refreshFollowers();
    return true;
}

bool RecordSet::clearFilter()
{
    if (!settlePending() || !settleFollowers())
        return false;
    m_keep = Predicate();
    return setFilter(RecordSetCondition());
}

bool RecordSet::setSort(const QList<RecordSetSortKey>& order)
{
    for (const RecordSetSortKey& key : order)
        columnIndex(key.column);
    if (!settlePending() || !settleFollowers())
        return false;
    const std::optional<RecordSetBookmark> keep = bookmark();
    const QList<RecordSetSortKey> previous = m_sort;
    m_sort = order;
    try {
        rebuildView(keep, false);
    } catch (...) {
        m_sort = previous;
        throw;
    }
    refreshFollowers();
    return true;
}

bool RecordSet::requery()
{
    if (!settlePending() || !settleFollowers())
        return false;
    replaceRows(buildRows(), std::nullopt);
    refreshFollowers();
    return true;
}

std::unique_ptr<RecordSet> RecordSet::clone() const
{
    std::unique_ptr<RecordSet> copy(new RecordSet(m_db, m_options));
    copy->m_columns = m_columns;
    copy->m_keys = m_keys;
    copy->m_disconnected = m_disconnected;
    copy->m_filter = m_filter;
    copy->m_keep = m_keep;
    copy->m_sort = m_sort;
    copy->m_rows = m_rows->clone();
    copy->m_rows->setObserver(copy.get());
    copy->m_position = 0;
    return copy;
}

// ---- RecordSetRows::Observer --------------------------------------------------------------

void RecordSet::beforeInsert(int first, int last)
{
    emit rowsAboutToBeInserted(first, last);
}

void RecordSet::afterInsert(int first, int last)
{
    if (m_position >= first)
        m_position += last - first + 1;
    emit rowsInserted(first, last);
}

void RecordSet::beforeRemove(int first, int last)
{
    emit rowsAboutToBeRemoved(first, last);
}

void RecordSet::afterRemove(int first, int last)
{
    const int removed = last - first + 1;
    const int before = m_position;
    if (m_position > last)
        m_position -= removed;
    else if (m_position >= first)
        m_position = std::max(0, std::min(first, rowCount() - 1));
    emit rowsRemoved(first, last);
    if (m_position != before || (before >= first && before <= last))
        emit currentChanged(m_position);
}

void RecordSet::changedAt(int position)
{
    emit rowChanged(position);
}

} // namespace tarvix::db
