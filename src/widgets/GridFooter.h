#pragma once

#include <QMap>
#include <QVariant>
#include <QWidget>

namespace tarvix::ui {

class DataGrid;

// The footer row under a grid's columns: bold, blue, right-aligned texts, each under its
// column. A column's footer is either a value the caller sets (shown as plain text in the
// locale's notation) or, for GridColumn::footerSum, the sum of the column's values in the
// column's format.
class GridFooter : public QWidget {
public:
    explicit GridFooter(DataGrid* grid);

    void setValue(int column, const QVariant& value);
    QString text(int column) const;
    int preferredHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DataGrid* m_grid;
    QMap<int, QVariant> m_values;
};

} // namespace tarvix::ui
