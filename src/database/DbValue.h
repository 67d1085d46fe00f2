#pragma once

#include <QDate>
#include <QVariant>

namespace tarvix::db {

// Reading values back the same way from both engines (SQLite returns dates as text).
struct DbValue {
    // A date column's value; an invalid QDate for Null or text that is no date.
    static QDate toDate(const QVariant& value);
    // True for a database Null (and for a value never assigned).
    static bool isNull(const QVariant& value) { return !value.isValid() || value.isNull(); }
};

} // namespace tarvix::db
