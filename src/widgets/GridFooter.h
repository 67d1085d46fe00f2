#pragma once

#include <QMap>
#include <QVariant>
#include <QWidget>

#include "core/DecimalFwd.h"

namespace tarvix::ui {

class DataGrid;

// The footer row under a grid's columns: bold, blue, right-aligned texts, each under its
// column. A column's footer is either a value the caller sets (shown as plain text in the
// locale's notation) or, for GridColumn::footerSum, the sum of the column's values in the
// column's format. Sums come from the model when it answers GridRoles::ColumnSumRole, else
// from the rows; either way they are kept until invalidate() (the data changed).
class GridFooter : public QWidget {
public:
    explicit GridFooter(DataGrid* grid);

    void setValue(int column, const QVariant& value);
    QString text(int column) const;
    int preferredHeight() const;
    // Forgets the sums: the grid's data changed.
    void invalidate();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DataGrid* m_grid;
    QMap<int, QVariant> m_values;
    mutable QMap<int, QVariant> m_sums;
};

} // namespace tarvix::ui
