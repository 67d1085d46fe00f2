#include "ImportModel.h"

namespace tarvix::takeover {

namespace {

QVector<ImportModelColumn> columnsOf(const QVector<ImportModelColumn>& columns, bool header)
{
    QVector<ImportModelColumn> result;
    for (const ImportModelColumn& c : columns) {
        if (c.Antet == header)
            result << c;
    }
    return result;
}

} // namespace

QVector<ImportModelColumn> ImportModel::headerColumns() const
{
    return columnsOf(columns, true);
}

QVector<ImportModelColumn> ImportModel::lineColumns() const
{
    return columnsOf(columns, false);
}

} // namespace tarvix::takeover
