#pragma once

#include <QVariant>
#include <functional>

namespace tarvix::db {

class RecordSet;

// What a stored row change is.
enum class RecordSetChange { Update, Insert, Delete };

// Hooks around the changes of a record set. A "before" hook that returns false cancels the
// change and leaves the row and the database as they were; unset hooks allow everything.
// The hooks act on the record set's current row.
struct RecordSetEvents {
    std::function<bool(RecordSet&, int column, const QVariant& newValue)> beforeColumnUpdate;
    std::function<void(RecordSet&, int column)> afterColumnUpdate;
    std::function<bool(RecordSet&, RecordSetChange)> beforeRowChange;
    std::function<void(RecordSet&, RecordSetChange)> afterRowChange;
};

} // namespace tarvix::db
