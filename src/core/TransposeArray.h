#pragma once

#include <QVector>

namespace tarvix {

// Swaps the two dimensions of a rectangular table: element (i, j) of the result is element
// (j, i) of the input. The width is taken from the first row.
template <typename T>
QVector<QVector<T>> TransposeArray(const QVector<QVector<T>>& values)
{
    const qsizetype rows = values.size();
    const qsizetype columns = rows ? values.first().size() : 0;
    QVector<QVector<T>> result(columns, QVector<T>(rows));
    for (qsizetype j = 0; j < rows; ++j)
        for (qsizetype i = 0; i < columns && i < values.at(j).size(); ++i)
            result[i][j] = values.at(j).at(i);
    return result;
}

} // namespace tarvix
