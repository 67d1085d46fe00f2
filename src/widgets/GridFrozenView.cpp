/*
 * Keeps a second table view over the grid's left edge in step with the grid. The constructor ties
 * the two vertical scroll bars together, and setFrozenCount() stores the count and calls sync(),
 * which copies model, selection, columns and geometry. Only the scroll values are connected here,
 * so other changes of the grid show after another sync().
 */
#include "GridFrozenView.h"

#include "DataGrid.h"
#include "GridDelegate.h"

#include <QHeaderView>
#include <QScrollBar>

namespace tarvix::ui {

GridFrozenView::GridFrozenView(DataGrid* grid) : QTableView(grid), m_grid(grid)
{
    setObjectName(grid->objectName() + QStringLiteral("_Frozen"));
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setVerticalScrollMode(grid->verticalScrollMode());
    // A delegate of its own: a shared one would send the grid's editor signals here too.
    setItemDelegate(new GridDelegate(grid));
    // The two connections do not chase each other: a scroll bar emits valueChanged only when its
    // value really changes.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, grid->verticalScrollBar(), &QScrollBar::setValue);
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
}

void GridFrozenView::setFrozenCount(int count)
{
    m_count = count;
    sync();
}

// Counts only columns this view shows, so the result is right once sync() has set their visibility
// and widths.
int GridFrozenView::frozenWidth() const
{
    int width = 0;
    for (int column = 0; column < horizontalHeader()->count(); ++column) {
        if (!isColumnHidden(column))
            width += columnWidth(column);
    }
    return width;
}

void GridFrozenView::sync()
{
    if (!m_grid->model())
        return;
    // The model comes before the selection, because setModel() gives the view a new selection
    // model of its own.
    if (model() != m_grid->model())
        setModel(m_grid->model());
    if (selectionModel() != m_grid->selectionModel())
        setSelectionModel(m_grid->selectionModel());
    QFont headerFont = m_grid->horizontalHeader()->font();
    horizontalHeader()->setFont(headerFont);
    horizontalHeader()->setDefaultAlignment(m_grid->horizontalHeader()->defaultAlignment());
    horizontalHeader()->setFixedHeight(m_grid->horizontalHeader()->height());

    const QHeaderView* header = m_grid->horizontalHeader();
    int shown = 0;
    // Walks the grid's display order, and hidden columns use up no place: with a count of 2 and
    // the order A, B (hidden), C, D, the columns A and C are frozen.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        const bool frozen = !header->isSectionHidden(column) && shown < m_count;
        if (frozen)
            ++shown;
        setColumnHidden(column, !frozen);
        if (frozen) {
            setColumnWidth(column, header->sectionSize(column));
            // Taken from left to right, each frozen column lands after those placed before it, so
            // the shown order matches the grid's.
            horizontalHeader()->moveSection(horizontalHeader()->visualIndex(column), visual);
        }
    }
    verticalHeader()->setDefaultSectionSize(m_grid->verticalHeader()->defaultSectionSize());

    const int left = m_grid->frameWidth() + (m_grid->verticalHeader()->isVisible() ? m_grid->verticalHeader()->width() : 0);
    setGeometry(left, m_grid->frameWidth(), frozenWidth(),
                m_grid->viewport()->height() + m_grid->horizontalHeader()->height());
    // The range goes first because a scroll bar clamps its value to it: with a range still ending
    // at 10, a grid position of 40 would become 10.
    verticalScrollBar()->setRange(m_grid->verticalScrollBar()->minimum(), m_grid->verticalScrollBar()->maximum());
    verticalScrollBar()->setValue(m_grid->verticalScrollBar()->value());
    setVisible(m_count > 0);
}

} // namespace tarvix::ui
