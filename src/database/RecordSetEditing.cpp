// RecordSet: editing, header-and-lines and sums. Reading, the cursor, find, filter and sort
// are in RecordSet.cpp.
#include "RecordSet.h"

#include "RecordSetDataError.h"
#include "RecordSetLink.h"
#include "RecordSetMemoryRows.h"
#include "RecordSetPagedRows.h"
#include "RecordSetValues.h"
#include "RecordSetWriter.h"
#include "TransactionGuard.h"
#include "core/Decimal.h"

#include <algorithm>
#include <stdexcept>

namespace tarvix::db {

// ---- editing ------------------------------------------------------------------------------

void RecordSet::requireUpdatable() const
{
    if (!isUpdatable())
        throw std::logic_error("the record set is read-only: it has no base table");
}

bool RecordSet::settlePending()
{
    return !m_pending || update();
}

bool RecordSet::setValue(int column, const QVariant& value)
{
    requireUpdatable();
    const RecordSetRowPtr row = currentRow();
    if (!row)
        throw std::logic_error("no current row to change");
    if (column < 0 || column >= m_columns.size())
        throw std::out_of_range("column out of range");
    const RecordSetColumn& c = m_columns.at(column);
    const bool newKey = row->state == RecordSetRow::State::Added && c.key;
    if (!c.updatable && !newKey)
        throw std::logic_error("the column " + c.name.toStdString() + " is not written back");
    const QVariant converted = RecordSetValues::stored(c, value, m_db.dialect());
    if (m_events.beforeColumnUpdate && !m_events.beforeColumnUpdate(*this, column, converted))
        return false;
    const QVector<QVariant> shown = row->values;
    if (row->state == RecordSetRow::State::Stored) {
        row->stored = row->values;
        row->state = RecordSetRow::State::Edited;
    }
    row->values[column] = converted;
    if (row->state == RecordSetRow::State::Added)
        row->assigned[column] = true;
    m_pending = row;
    m_rows->hold(row, m_position);
    signalChanged(row, shown);
    if (m_events.afterColumnUpdate)
        m_events.afterColumnUpdate(*this, column);
    return true;
}

bool RecordSet::addNew()
{
    requireUpdatable();
    if (!m_options.joinedTables.isEmpty())
        throw std::logic_error("a record set over joined tables only updates its rows");
    if (!settlePending() || !settleFollowers())
        return false;
    if (m_link && !m_linkValues)
        throw std::logic_error("a line needs a header row");
    RecordSetRowPtr row = m_rows->createRow(columnCount());
    for (int i = 0; i < m_columns.size(); ++i)
        row->values[i] = RecordSetValues::nullOf(m_columns.at(i));
    row->assigned = QVector<bool>(columnCount(), false);
    row->state = RecordSetRow::State::Added;
    if (m_link) {
        const QVector<int>& lineColumns = m_link->lineColumns();
        for (int i = 0; i < lineColumns.size(); ++i) {
            const int column = lineColumns.at(i);
            row->values[column] = RecordSetValues::coerce(m_columns.at(column), m_linkValues->at(i));
            row->assigned[column] = true;
        }
    }
    m_rows->append(row);
    m_pending = row;
    m_position = m_rows->positionOf(row->id);
    m_rows->hold(row, m_position);
    emit currentChanged(m_position);
    refreshFollowers();
    return true;
}

QVector<int> RecordSet::orderColumns() const
{
    QVector<int> columns = m_keys;
    for (const RecordSetSortKey& key : m_sort + m_options.orderBy)
        columns << columnIndex(key.column);
    return columns;
}

QVector<QVariant> RecordSet::writeRow(const RecordSetRow& row, bool adding) const
{
    if (m_options.joinedTables.isEmpty()) {
        const RecordSetWriter writer(m_db, m_options.table, m_columns);
        return adding ? writer.insert(row) : writer.update(row);
    }
    // The base table's row and each joined table's row change together or not at all.
    TransactionGuard tx(m_db);
    QVector<QVariant> written = RecordSetWriter(m_db, m_options.table, tableColumns(-1)).update(row);
    for (int t = 0; t < m_options.joinedTables.size(); ++t) {
        const QVector<QVariant> part =
            RecordSetWriter(m_db, m_options.joinedTables.at(t).table, tableColumns(t)).update(row);
        for (const QString& name : m_options.joinedTables.at(t).columns) {
            const int column = columnIndex(name);
            written[column] = part.at(column);
        }
    }
    tx.commit();
    return written;
}

bool RecordSet::update()
{
    if (!m_pending)
        return true;
    requireUpdatable();
    const RecordSetRowPtr row = m_pending;
    const bool adding = row->state == RecordSetRow::State::Added;
    const RecordSetChange change = adding ? RecordSetChange::Insert : RecordSetChange::Update;
    if (m_events.beforeRowChange && !m_events.beforeRowChange(*this, change))
        return false;

    const bool inTransaction = writesInTransaction();
    const QVector<QVariant> shown = row->values;
    const QVector<QVariant> before = row->originalValues();
    // A disconnected set keeps its values as they are.
    const QVector<QVariant> written = m_disconnected ? row->values : writeRow(*row, adding);

    bool reorder = adding;
    for (int c : orderColumns())
        reorder = reorder || !RecordSetValues::same(row->originalValues().at(c), written.at(c));
    row->values = written;
    row->stored.clear();
    row->assigned.clear();
    row->state = RecordSetRow::State::Stored;
    m_pending.reset();
    m_rows->release();

    if (RecordSetPagedRows* pages = paged(); pages && reorder) {
        // The row's place in the order may have changed: count and read again, and find it.
        const RecordSetBookmark mark{row->id, row->values, row->exact};
        auto fresh = pages->clone();
        static_cast<RecordSetPagedRows&>(*fresh).reload();
        replaceRows(std::move(fresh), mark);
    } else {
        signalChanged(row, shown);
    }
    if (inTransaction)
        onRollback([row, before, adding](RecordSet& records) { records.unstoreRow(row, before, adding); });
    if (m_events.afterRowChange)
        m_events.afterRowChange(*this, change);
    refreshFollowers();
    return true;
}

void RecordSet::cancelUpdate()
{
    if (!m_pending)
        return;
    const RecordSetRowPtr row = std::exchange(m_pending, {});
    m_rows->release();
    if (row->state == RecordSetRow::State::Added) {
        m_rows->remove(row);
        refreshFollowers();
        return;
    }
    const QVector<QVariant> shown = row->values;
    row->values = row->stored;
    row->stored.clear();
    row->state = RecordSetRow::State::Stored;
    signalChanged(row, shown);
}

bool RecordSet::deleteCurrent()
{
    requireUpdatable();
    if (!m_options.joinedTables.isEmpty())
        throw std::logic_error("a record set over joined tables only updates its rows");
    const RecordSetRowPtr row = currentRow();
    if (!row)
        throw std::logic_error("no current row to delete");
    if (row->state == RecordSetRow::State::Added) {
        cancelUpdate();
        return true;
    }
    if (!settleFollowers())
        return false;
    if (m_events.beforeRowChange && !m_events.beforeRowChange(*this, RecordSetChange::Delete))
        return false;
    const bool inTransaction = writesInTransaction();
    const QVector<QVariant> before = row->originalValues();
    std::shared_ptr<RecordSetMemoryStore> store;
    if (auto* memory = dynamic_cast<RecordSetMemoryRows*>(m_rows.get()))
        store = memory->store();
    const int storeIndex = store ? int(store->rows().indexOf(row)) : -1;
    if (!m_disconnected)
        RecordSetWriter(m_db, m_options.table, m_columns).remove(*row);
    if (m_pending == row) {
        m_pending.reset();
        m_rows->release();
    }
    if (RecordSetPagedRows* pages = paged()) {
        const int position = m_position;
        auto fresh = pages->clone();
        static_cast<RecordSetPagedRows&>(*fresh).reload(position);
        replaceRows(std::move(fresh), std::nullopt);
        m_position = std::clamp(position, 0, std::max(0, rowCount() - 1));
        emit currentChanged(m_position);
    } else {
        m_rows->remove(row);
    }
    if (inTransaction)
        onRollback([row, before, store, storeIndex](RecordSet& records) {
            records.putBackRow(row, before, store, storeIndex);
        });
    if (m_events.afterRowChange)
        m_events.afterRowChange(*this, RecordSetChange::Delete);
    refreshFollowers();
    return true;
}

// ---- header and lines ---------------------------------------------------------------------

std::unique_ptr<RecordSet> RecordSet::openLines(const Database& db, const RecordSetOptions& options, RecordSet* header,
                                                const QStringList& headerColumns, const QStringList& lineColumns)
{
    std::unique_ptr<RecordSet> records(new RecordSet(db, options));
    records->describe();
    records->attach(header, headerColumns, lineColumns);
    records->m_linkValues = records->m_link->values();
    records->m_rows = records->buildRows();
    records->m_rows->setObserver(records.get());
    records->m_position = 0;
    return records;
}

void RecordSet::attach(RecordSet* header, const QStringList& headerColumns, const QStringList& lineColumns)
{
    if (m_disconnected)
        throw std::logic_error("a disconnected record set cannot follow a header");
    if (!header || headerColumns.isEmpty() || headerColumns.size() != lineColumns.size())
        throw std::invalid_argument("a link needs a header and as many header columns as line columns");
    QVector<int> h, l;
    for (const QString& name : headerColumns)
        h << requireColumn(header->columns(), name);
    for (const QString& name : lineColumns)
        l << requireColumn(m_columns, name);
    if (m_link && m_link->header())
        m_link->header()->m_followers.removeAll(QPointer<RecordSet>(this));
    m_link = std::make_unique<RecordSetLink>(header, h, l);
    header->m_followers.append(this);
}

void RecordSet::followHeader(RecordSet* header, const QStringList& headerColumns, const QStringList& lineColumns)
{
    attach(header, headerColumns, lineColumns);
    m_linkValues.reset();
    followLink();
}

void RecordSet::followLink()
{
    std::optional<QVector<QVariant>> values = m_link->values();
    if (!values && !m_linkValues && m_rows && m_rows->count() == 0)
        return;
    if (values && m_linkValues && values->size() == m_linkValues->size()) {
        bool same = true;
        for (int i = 0; i < values->size(); ++i)
            same = same && RecordSetValues::same(values->at(i), m_linkValues->at(i));
        if (same)
            return;
    }
    m_linkValues = std::move(values);
    replaceRows(buildRows(), std::nullopt);
    refreshFollowers();
}

bool RecordSet::settleFollowers()
{
    for (const QPointer<RecordSet>& f : std::as_const(m_followers))
        if (f && (!f->settlePending() || !f->settleFollowers()))
            return false;
    return true;
}

void RecordSet::refreshFollowers()
{
    m_followers.removeIf([](const QPointer<RecordSet>& f) { return f.isNull(); });
    const QList<QPointer<RecordSet>> followers = m_followers;
    for (const QPointer<RecordSet>& f : followers)
        if (f && f->m_link && f->m_link->header() == this)
            f->followLink();
}

Decimal RecordSet::sum(const QString& name) const
{
    return sum(columnIndex(name));
}

Decimal RecordSet::sum(int column) const
{
    if (column < 0 || column >= m_columns.size())
        throw std::out_of_range("column out of range");
    Decimal total;
    const auto add = [&](const QVariant& v, bool subtract) {
        if (RecordSetValues::isNull(v))
            return;
        const std::optional<Decimal> d = Decimal::fromVariant(v);
        if (!d)
            throw RecordSetDataError(RecordSetDataError::WrongType,
                                     QStringLiteral("Coloana %1 are valori care nu sunt numere.").arg(m_columns.at(column).name));
        total += subtract ? -*d : *d;
    };
    RecordSetPagedRows* pages = paged();
    if (!pages) {
        for (int p = 0; p < rowCount(); ++p)
            add(m_rows->at(p)->values.at(column), false);
        return total;
    }
    const RecordSetStatement s = pages->sql().sum(column);
    add(m_db.scalar(s.sql, s.params), false);
    if (m_pending) {
        add(m_pending->values.at(column), false);
        if (m_pending->state == RecordSetRow::State::Edited)
            add(m_pending->stored.at(column), true);
    }
    return total;
}

} // namespace tarvix::db
