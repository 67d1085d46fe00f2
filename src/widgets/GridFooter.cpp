/*
 * Paints a line of texts under the grid's columns and works out the sums only when they are asked
 * for. paintEvent() calls text() for each shown column, and text() formats either the value kept
 * by setValue() or a sum from m_sums, which it fills on first use. A kept sum is not checked
 * against the rows again, so invalidate() has to be called after the data changes.
 */
#include "GridFooter.h"

#include "DataGrid.h"
#include "GridModelAdapter.h"
#include "GridNumberFormat.h"
#include "GridRoles.h"
#include "VbColor.h"

#include "core/Decimal.h"

#include <QHeaderView>
#include <QPainter>

namespace tarvix::ui {

GridFooter::GridFooter(DataGrid* grid) : QWidget(grid), m_grid(grid)
{
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
}

void GridFooter::setValue(int column, const QVariant& value)
{
    m_values.insert(column, value);
    update();
}

QString GridFooter::text(int column) const
{
    const GridColumn& setup = m_grid->column(column);
    if (!setup.footerSum)
        return GridNumberFormat::format(m_values.value(column), QString(), m_grid->locale());
    auto cached = m_sums.constFind(column);
    if (cached == m_sums.constEnd()) {
        QVariant sum;
        if (!m_grid->adapter()->isUnbound(column))
            sum = m_grid->adapter()->headerData(column, Qt::Horizontal, GridRoles::ColumnSumRole);
        // An invalid sum means the column is unbound or the model gave no answer, so the rows are
        // added up here. Cells that do not convert to a Decimal are passed over.
        if (!sum.isValid()) {
            Decimal total;
            for (int row = 0; row < m_grid->recordCount(); ++row) {
                if (const auto value = Decimal::fromVariant(m_grid->cellValue(row, column)))
                    total += *value;
            }
            sum = total.toVariant();
        }
        cached = m_sums.insert(column, sum);
    }
    return GridNumberFormat::format(*cached, setup.format, m_grid->locale());
}

void GridFooter::invalidate()
{
    m_sums.clear();
}

int GridFooter::preferredHeight() const
{
    return fontMetrics().height() + 6;
}

void GridFooter::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(rect().topLeft(), rect().topRight());
    const QHeaderView* header = m_grid->horizontalHeader();
    // Section positions count from the start of the column header, which lies to the right of the
    // row header when that is shown.
    const int offset = m_grid->verticalHeader()->isVisible() ? m_grid->verticalHeader()->width() : 0;
    painter.setPen(vbColor(kRequiredColumnColor));
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const QString text = this->text(column);
        if (text.isEmpty())
            continue;
        // With an offset of 40, a section at 100 and a width of 80, the cell covers 140 to 219 and
        // its text ends at 216. The position already allows for scrolling and moved columns, so
        // the loop can run in logical order.
        const QRect cell(offset + header->sectionViewportPosition(column), 0, header->sectionSize(column), height());
        painter.drawText(cell.adjusted(2, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, text);
    }
}

} // namespace tarvix::ui
