#pragma once

#include "RecordSetColumn.h"
#include "RecordSetRowView.h"

#include <QVariant>
#include <QVector>
#include <stdexcept>

namespace tarvix::db {

// Read access to one row's values by column position or name (name without regard to case),
// as a find or filter predicate sees them; row() reads them typed.
class RecordSetRecord {
public:
    RecordSetRecord(const QVector<RecordSetColumn>& columns, const QVector<QVariant>& values) : m_row(columns, values) {}
    explicit RecordSetRecord(const RecordSetRowView& row) : m_row(row) {}

    int columnCount() const { return m_row.columnCount(); }
    QVariant value(int column) const
    {
        return column >= 0 && column < m_row.columnCount() ? m_row.value(column) : QVariant();
    }
    // Throws std::out_of_range for an unknown name.
    QVariant value(const QString& name) const { return m_row.value(indexOf(name)); }
    int indexOf(const QString& name) const
    {
        const QVector<RecordSetColumn>& columns = m_row.columns();
        for (int i = 0; i < columns.size(); ++i)
            if (columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        throw std::out_of_range("unknown field " + name.toStdString());
    }
    const RecordSetRowView& row() const { return m_row; }

private:
    RecordSetRowView m_row;
};

} // namespace tarvix::db
