/*
 * Sends real mouse clicks to a button found by name or to a grid cell.
 */
#include "Click.h"

#include "widgets/DataGrid.h"

#include <QAbstractButton>
#include <QTest>

namespace tarvix::test {

void click(const QWidget* window, const QString& name)
{
    auto* button = window->findChild<QAbstractButton*>(name);
    // On failure this returns from click, so the null button is not reached.
    QVERIFY2(button, qPrintable(QStringLiteral("no button %1").arg(name)));
    QTest::mouseClick(button, Qt::LeftButton);
}

void clickGridCell(ui::DataGrid* grid, int row, int column)
{
    // The click position is relative to the viewport, so the cell must be scrolled into it first.
    grid->scrollTo(grid->viewIndex(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->viewIndex(row, column)).center());
    QCoreApplication::processEvents();
}

} // namespace tarvix::test
