#pragma once

#include "RecordSetRow.h"

#include <QList>
#include <QVector>

namespace tarvix::db {

// The rows of a record set loaded whole, shared by the set and its clones: every view of them
// hears of rows added, removed and changed.
class RecordSetMemoryStore {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void rowAppended(const RecordSetRowPtr& row) = 0;
        virtual void rowRemoved(const RecordSetRowPtr& row) = 0;
        virtual void rowChanged(const RecordSetRowPtr& row) = 0;
        // A removed row came back at `index` of the store's rows.
        virtual void rowPutBack(const RecordSetRowPtr& row, int index) = 0;
    };

    explicit RecordSetMemoryStore(qint64 firstId) : m_nextId(firstId) {}

    const QVector<RecordSetRowPtr>& rows() const { return m_rows; }
    // Takes a row read from the database, giving it the next id.
    void load(QVector<QVariant> values);
    RecordSetRowPtr createRow(int columnCount);

    void append(const RecordSetRowPtr& row);
    void remove(const RecordSetRowPtr& row);
    void changed(const RecordSetRowPtr& row);
    // Shows a removed row again at `index` of the rows (its deletion was rolled back).
    void putBack(const RecordSetRowPtr& row, int index);

    void addListener(Listener* listener) { m_listeners.append(listener); }
    void removeListener(Listener* listener) { m_listeners.removeAll(listener); }

private:
    QVector<RecordSetRowPtr> m_rows;
    QList<Listener*> m_listeners;
    qint64 m_nextId;
};

} // namespace tarvix::db
