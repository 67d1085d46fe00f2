#pragma once

#include "RecordSetColumn.h"

#include <QVariant>
#include <QVector>
#include <stdexcept>

namespace tarvix::db {

// Read access to one row's values by column position or name (name without regard to case),
// as a find or filter predicate sees them.
class RecordSetRecord {
public:
    RecordSetRecord(const QVector<RecordSetColumn>& columns, const QVector<QVariant>& values)
        : m_columns(columns), m_values(values) {}

    int columnCount() const { return int(m_columns.size()); }
    QVariant value(int column) const { return m_values.value(column); }
    // Throws std::out_of_range for an unknown name.
    QVariant value(const QString& name) const { return m_values.value(indexOf(name)); }
    int indexOf(const QString& name) const
    {
        for (int i = 0; i < m_columns.size(); ++i)
            if (m_columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        throw std::out_of_range("unknown field " + name.toStdString());
    }

private:
    const QVector<RecordSetColumn>& m_columns;
    const QVector<QVariant>& m_values;
};

} // namespace tarvix::db
