#pragma once

#include <QVariant>
#include <QVector>

namespace tarvix::db {

// A row's identity in a record set, valid after sorting and filtering and in its clones.
struct RecordSetBookmark {
    qint64 rowId = -1;
    // The row's values: a paged set finds the row again by them after a re-query.
    QVector<QVariant> values;
    // The same values as stored, where a row read in pages of a set without a key has them
    // (the driver's can be rounded: a decimal read as a double, a moment to the millisecond).
    QVector<QVariant> exact;

    bool isValid() const { return rowId >= 0; }
};

} // namespace tarvix::db
