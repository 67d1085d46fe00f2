// RecordSet: following the transaction of its connection. Changes written inside a transaction
// are told to the views after the outermost commit, and undone in the set when the transaction
// (or the savepoint they were written in) is rolled back.
#include "RecordSet.h"

#include "RecordSetMemoryRows.h"
#include "RecordSetPagedRows.h"
#include "RecordSetValues.h"

namespace tarvix::db {

namespace {

bool sameValues(const QVector<QVariant>& a, const QVector<QVariant>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (!RecordSetValues::same(a.at(i), b.at(i)))
            return false;
    return true;
}

} // namespace

bool RecordSet::writesInTransaction() const
{
    return !m_disconnected && m_db.transactionDepth() > 0;
}

// `shown` holds the row's values before the change: what the views were told of when the row
// has not changed yet in this transaction.
void RecordSet::signalChanged(const RecordSetRowPtr& row, const QVector<QVariant>& shown)
{
    if (!writesInTransaction()) {
        m_rows->changed(row);
        return;
    }
    for (const Unsignalled& u : std::as_const(m_unsignalled))
        if (u.row == row)
            return;
    if (m_unsignalled.isEmpty()) {
        // Registered before any undo of this set in the transaction, so that it runs after them.
        const QPointer<RecordSet> self(this);
        m_db.onCommit([self] {
            if (self)
                self->signalWaiting(true);
        });
        m_db.onRollback([self] {
            if (self)
                self->signalWaiting(false);
        });
    }
    m_unsignalled.append({row, shown});
}

void RecordSet::signalWaiting(bool committed)
{
    const QList<Unsignalled> waiting = std::exchange(m_unsignalled, {});
    for (const Unsignalled& u : waiting)
        if (committed || !sameValues(u.shown, u.row->values))
            m_rows->changed(u.row);
}

void RecordSet::onRollback(std::function<void(RecordSet&)> undo)
{
    const QPointer<RecordSet> self(this);
    m_db.onRollback([self, work = std::move(undo)] {
        if (self)
            work(*self);
    });
}

// The write of an edited row (or the insert of a new one) was rolled back.
void RecordSet::unstoreRow(const RecordSetRowPtr& row, const QVector<QVariant>& stored, bool added)
{
    if (m_pending == row) {
        m_pending.reset();
        m_rows->release();
    }
    if (paged()) {
        readPagesAgain();
        return;
    }
    if (added) {
        m_rows->remove(row);
    } else {
        row->values = stored;
        row->stored.clear();
        row->assigned.clear();
        row->state = RecordSetRow::State::Stored;
    }
    refreshFollowers();
}

// The deletion of a row was rolled back.
void RecordSet::putBackRow(const RecordSetRowPtr& row, const QVector<QVariant>& stored,
                           const std::shared_ptr<RecordSetMemoryStore>& store, int index)
{
    if (paged()) {
        readPagesAgain();
        return;
    }
    if (!store)
        return;
    row->values = stored;
    row->stored.clear();
    row->assigned.clear();
    row->state = RecordSetRow::State::Stored;
    store->putBack(row, index);
    refreshFollowers();
}

void RecordSet::readPagesAgain()
{
    const std::optional<RecordSetBookmark> keep = bookmark();
    auto fresh = paged()->clone();
    static_cast<RecordSetPagedRows&>(*fresh).reload();
    replaceRows(std::move(fresh), keep);
    refreshFollowers();
}

} // namespace tarvix::db
