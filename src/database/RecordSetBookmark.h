#pragma once

#include <QVariant>
#include <QVector>

namespace tarvix::db {

// A row's identity in a record set, valid after sorting and filtering and in its clones.
struct RecordSetBookmark {
    qint64 rowId = -1;
    // The row's values: a paged set finds the row again by them after a re-query.
    QVector<QVariant> values;

    bool isValid() const { return rowId >= 0; }
};

} // namespace tarvix::db
