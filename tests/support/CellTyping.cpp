/*
 * Drives a grid by key presses sent to the grid or to its open editor, with typeIntoCell and
 * pressEnter as the two halves of enterIntoCell.
 */
#include "CellTyping.h"

#include "widgets/DataGrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

namespace tarvix::test {

QWidget* typeIntoCell(ui::DataGrid& grid, int row, int column, const QString& text)
{
    grid.setCurrentCell(row, column);
    QTest::keyClick(&grid, Qt::Key_F2);
    QWidget* editor = grid.cellEditor();
    if (!editor)
        return nullptr;
    QLineEdit* line = qobject_cast<QLineEdit*>(editor);
    // A combo box is typed into through its inner line edit; an editor with neither is returned
    // untouched.
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        line = combo->lineEdit();
    if (line) {
        line->selectAll();
        // Typing an empty text would press no key and leave the old text, so the selection is
        // deleted.
        if (text.isEmpty())
            QTest::keyClick(line, Qt::Key_Delete);
        else
            QTest::keyClicks(line, text);
    }
    return editor;
}

void pressEnter(QWidget* editor)
{
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

bool enterIntoCell(ui::DataGrid& grid, int row, int column, const QString& text)
{
    QWidget* editor = typeIntoCell(grid, row, column, text);
    if (!editor)
        return false;
    pressEnter(editor);
    // Only the pointers are compared, since the editor may be gone once the events have run.
    return grid.cellEditor() != editor;
}

void toggleCell(ui::DataGrid& grid, int row, int column)
{
    grid.setCurrentCell(row, column);
    QTest::keyClick(&grid, Qt::Key_Space);
}

} // namespace tarvix::test
