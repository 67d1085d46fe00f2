#pragma once

#include "RecordSetColumn.h"
#include "RecordSetCondition.h"

#include <QPointer>
#include <QVector>
#include <optional>

namespace tarvix::db {

class RecordSet;

// How a lines record set hangs on its header: which header columns give the values of which
// line columns.
class RecordSetLink {
public:
    RecordSetLink(RecordSet* header, QVector<int> headerColumns, QVector<int> lineColumns);

    RecordSet* header() const;
    const QVector<int>& lineColumns() const { return m_lineColumns; }

    // The header's current values of the link columns; none when the header has no current
    // row or a link value is still Null (a new header whose key the table gives on insert).
    std::optional<QVector<QVariant>> values() const;
    // The lines that belong to these values.
    RecordSetCondition condition(const QVector<RecordSetColumn>& lineColumns, const QVector<QVariant>& values) const;

private:
    QPointer<RecordSet> m_header;
    QVector<int> m_headerColumns;
    QVector<int> m_lineColumns;
};

} // namespace tarvix::db
