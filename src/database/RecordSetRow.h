#pragma once

#include <QVariant>
#include <QVector>
#include <memory>

namespace tarvix::db {

// One row of a record set with its pending edit.
struct RecordSetRow {
    enum class State {
        Stored, // as read from the database or last written to it
        Edited, // changed and not yet written
        Added,  // new and not yet written
    };

    qint64 id = 0; // identity among the rows of a set and its clones (the bookmark)
    State state = State::Stored;
    QVector<QVariant> values;
    // The stored values while an edit is pending (empty otherwise: then `values` are them).
    QVector<QVariant> stored;
    // For an added row: the columns given a value (the others take the table's defaults).
    QVector<bool> assigned;
    // A row read in pages of a set without a key: its values exactly as stored, which find it
    // again (empty otherwise).
    QVector<QVariant> exact;

    const QVector<QVariant>& originalValues() const { return stored.isEmpty() ? values : stored; }
    bool isPending() const { return state != State::Stored; }
};

using RecordSetRowPtr = std::shared_ptr<RecordSetRow>;

} // namespace tarvix::db
