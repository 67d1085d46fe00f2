#pragma once

#include "RecordSetRow.h"

#include <memory>

namespace tarvix::db {

// The rows a record set shows, in their order: loaded whole or read in pages. Positions are
// 0-based; a row's id identifies it for bookmarks.
class RecordSetRows {
public:
    // Told of every change of the rows, so that a cursor and a view can follow.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void beforeInsert(int first, int last) = 0;
        virtual void afterInsert(int first, int last) = 0;
        virtual void beforeRemove(int first, int last) = 0;
        virtual void afterRemove(int first, int last) = 0;
        virtual void changedAt(int position) = 0;
    };

    virtual ~RecordSetRows() = default;
    void setObserver(Observer* observer) { m_observer = observer; }

    virtual bool isPaged() const = 0;
    virtual int count() const = 0;
    // The row at a position (reading its page when needed; throws DbError when that fails),
    // or null outside 0..count-1.
    virtual RecordSetRowPtr at(int position) const = 0;
    // Where a row is, by id; -1 when it is not among these rows.
    virtual int positionOf(qint64 id) const = 0;

    // A new, empty row with an id of these rows.
    virtual RecordSetRowPtr createRow(int columnCount) = 0;
    // Shows a new row at the end.
    virtual void append(const RecordSetRowPtr& row) = 0;
    // Stops showing a row (deleted, or a new row given up).
    virtual void remove(const RecordSetRowPtr& row) = 0;
    // Tells the observers that a row's values changed.
    virtual void changed(const RecordSetRowPtr& row) = 0;
    // Keeps a row with a pending edit at its place until release().
    virtual void hold(const RecordSetRowPtr& row, int position) { Q_UNUSED(row) Q_UNUSED(position) }
    virtual void release() {}

    // The same rows for another cursor.
    virtual std::unique_ptr<RecordSetRows> clone() const = 0;

    // Ids come in blocks that no other set in the process uses, so a bookmark never matches
    // a row of another set.
    static qint64 reserveIds();

protected:
    Observer* m_observer = nullptr;
};

} // namespace tarvix::db
