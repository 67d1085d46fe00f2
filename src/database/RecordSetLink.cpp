#include "RecordSetLink.h"

#include "RecordSet.h"
#include "RecordSetValues.h"

namespace tarvix::db {

RecordSetLink::RecordSetLink(RecordSet* header, QVector<int> headerColumns, QVector<int> lineColumns)
    : m_header(header), m_headerColumns(std::move(headerColumns)), m_lineColumns(std::move(lineColumns))
{
}

RecordSet* RecordSetLink::header() const
{
    return m_header;
}

std::optional<QVector<QVariant>> RecordSetLink::values() const
{
    if (!m_header || m_header->isBof() || m_header->isEof())
        return std::nullopt;
    QVector<QVariant> out;
    for (int column : m_headerColumns) {
        const QVariant v = m_header->value(column);
        if (RecordSetValues::isNull(v))
            return std::nullopt;
        out << v;
    }
    return out;
}

RecordSetCondition RecordSetLink::condition(const QVector<RecordSetColumn>& lineColumns, const QVector<QVariant>& values) const
{
    RecordSetCondition condition;
    for (int i = 0; i < m_lineColumns.size(); ++i)
        condition.andWhere(lineColumns.at(m_lineColumns.at(i)).name, RecordSetCondition::Op::Equal, values.at(i));
    return condition;
}

} // namespace tarvix::db
