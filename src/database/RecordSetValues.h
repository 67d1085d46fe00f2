#pragma once

#include "RecordSetColumn.h"

#include <QVariant>

namespace tarvix::db {

class Dialect;

// How record sets compare and convert values, the same for rows read from either engine.
class RecordSetValues {
public:
    // Sort order: Null first, then numbers by value, dates, texts without regard to case,
    // then binary values (texts as TextFold compares them). Returns <0, 0 or >0.
    static int compare(const QVariant& a, const QVariant& b);
    // Whether an edit changed a value: Null equals only Null, numbers compare by value, texts
    // exactly (a change of case is a change).
    static bool same(const QVariant& a, const QVariant& b);
    // A value given for a column in the column's own type: numbers from their point notation,
    // dates from ISO text, an empty text as Null for columns that are not text. Throws
    // RecordSetDataError WrongType for a value of another type, TooLong for a text longer
    // than the column's declared length.
    static QVariant coerce(const RecordSetColumn& column, const QVariant& value);
    // A value written to a row: coerced, and a number of an exact column with a declared scale
    // rounded half away from zero to its decimals, as PostgreSQL rounds it for NUMERIC(p, s), so
    // that both engines keep the same value (SQLite's NUMERIC ignores the scale) and a product
    // the program computed (Net_Unitar times a quantity) is kept to the column's decimals, and as
    // the engine keeps it (SQLite's real) when it had to be rounded.
    static QVariant stored(const RecordSetColumn& column, const QVariant& value, const Dialect& dialect);
    // The Null of a column (a null QDate for dates, so that both engines look alike).
    static QVariant nullOf(const RecordSetColumn& column);
    // A value read from the driver in the form the record set keeps (dates as QDate).
    static QVariant fromDriver(const RecordSetColumn& column, const QVariant& value);
    static bool isNull(const QVariant& value) { return !value.isValid() || value.isNull(); }
    static bool isNumber(const QVariant& value);
};

} // namespace tarvix::db
