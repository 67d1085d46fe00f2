#pragma once

#include <QString>

namespace tarvix::db {

// What a record set knows of the values of one column: how they compare, convert and sort.
enum class RecordSetColumnKind { Other, Text, Integer, Decimal, Real, Date, DateTime, Bool, Blob };

// One column of a record set.
struct RecordSetColumn {
    QString name;    // as the schema spells it: what grids and exports show
    QString sqlName; // as the driver reports it: how SQL over the result refers to it
    RecordSetColumnKind kind = RecordSetColumnKind::Other;
    int maxLength = -1; // declared length of a text column; -1 when it has none
    int decimals = -1;  // declared scale of an exact number column (NUMERIC(19,6): 6); -1 when none
    bool key = false;       // part of the base table's key
    bool updatable = false; // a column of the base table that the record set writes
    bool locked = false;    // shown but not edited by the user (code may still set it)
};

// The position of a column by name (without regard to case); throws std::out_of_range for a name
// the set does not have.
int columnOf(const QVector<RecordSetColumn>& columns, const QString& name);
// The same for a column the caller's options name (key, updatable, joined columns): throws
// std::invalid_argument, the options being wrong rather than a program's lookup.
int requireColumn(const QVector<RecordSetColumn>& columns, const QString& name);

} // namespace tarvix::db
