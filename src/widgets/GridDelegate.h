#pragma once

#include <QStyledItemDelegate>
#include <memory>

namespace tarvix::ui {

class DataGrid;

// Draws and edits the cells of a DataGrid: row colours (current row, row style, column
// colour, alternating rows), formatted text, check boxes, cell buttons; a line editor or a
// drop-down editor. The grid stores values itself (setModelData does nothing); an editor
// leaving focus keeps its text until the grid commits or discards it.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(DataGrid* grid);
    ~GridDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // What an editor holds, what it started with, and the list entry chosen in it (-1: typed).
    static QString editorText(const QWidget* editor);
    static QString originalText(const QWidget* editor);
    static int chosenListRow(const QWidget* editor);
    static void openList(QWidget* editor);

    // True for a flag that a check box shows ticked: true, or a non-zero number.
    static bool isTicked(const QVariant& value);
    // Where the edge button of a cell is drawn.
    static QRect edgeButtonRect(const QRect& cell);

    // How many laid-out cell texts a grid keeps for its next paints: a full screen's cells.
    static constexpr int kCachedCellLines = 600;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    struct CellTextCache;
    DataGrid* m_grid;
    std::unique_ptr<CellTextCache> m_texts;
};

} // namespace tarvix::ui
