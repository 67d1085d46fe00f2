#include "MakeUpdatableCopy.h"

#include "RecordSetValues.h"
#include "core/Decimal.h"

#include <optional>

namespace tarvix::db {

namespace {

using Kind = RecordSetColumnKind;

Kind kindOf(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return Kind::Decimal;
    switch (value.typeId()) {
    case QMetaType::QString:
        return Kind::Text;
    case QMetaType::Bool:
        return Kind::Bool;
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Real;
    case QMetaType::QDate:
        return Kind::Date;
    case QMetaType::QDateTime:
        return Kind::DateTime;
    case QMetaType::QByteArray:
        return Kind::Blob;
    default:
        return RecordSetValues::isNumber(value) ? Kind::Integer : Kind::Other;
    }
}

// The kind two values of one column share: numbers widen (whole, fraction, exact decimal),
// anything else mixed has none.
Kind common(Kind a, Kind b)
{
    if (a == b)
        return a;
    const auto rank = [](Kind k) { return k == Kind::Integer ? 1 : k == Kind::Real ? 2 : k == Kind::Decimal ? 3 : 0; };
    if (rank(a) && rank(b))
        return rank(a) > rank(b) ? a : b;
    return Kind::Other;
}

QVector<RecordSetColumn> columnsOf(const ResultSet& records)
{
    QVector<RecordSetColumn> columns(records.fieldCount());
    for (int c = 0; c < columns.size(); ++c) {
        RecordSetColumn& column = columns[c];
        column.name = records.fieldName(c);
        column.sqlName = column.name;
        column.updatable = true; // every field is writable in the copy, read-only in the source or not
        std::optional<Kind> kind;
        for (int r = 0; r < records.rowCount() && kind != Kind::Other; ++r) {
            const QVariant v = records.value(r, c);
            if (!v.isValid())
                continue; // an untyped Null says nothing of the column
            const Kind k = kindOf(v);
            kind = kind ? common(*kind, k) : k;
        }
        column.kind = kind.value_or(Kind::Other);
    }
    return columns;
}

} // namespace

std::unique_ptr<RecordSet> MakeUpdatableCopy(const ResultSet& records)
{
    return RecordSet::disconnected(columnsOf(records), records);
}

} // namespace tarvix::db
