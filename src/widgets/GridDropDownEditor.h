#pragma once

#include "GridColours.h"
#include "GridDropDown.h"

#include <QComboBox>

#include <memory>

class QCompleter;
class QTableView;

namespace tarvix::ui {

// The editor of a drop-down cell: the cell's text with the list below it, shown in all the
// list's columns under their captions (bold, centred) in the grid's row colours. Typing opens
// the list and follows the typed text when the drop-down asks for it; Alt+Down or F4 opens it
// always. Choosing an entry writes its code into the cell.
class GridDropDownEditor : public QComboBox {
    Q_OBJECT
public:
    GridDropDownEditor(std::shared_ptr<GridDropDown> dropDown, const GridColours& colours, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    // The list entry last chosen with the mouse or the keyboard; -1 once the text is typed.
    int chosenRow() const { return m_chosen; }
    // Opens the list at the entry nearest to the cell's text (GridDropDown::findNear), in view.
    void openList();

    // Gives a list view the drop-down's captions, widths, hidden columns and row colours.
    static void configureListView(QTableView* view, const GridDropDown& dropDown, const GridColours& colours);

protected:
    const std::shared_ptr<GridDropDown>& dropDown() const { return m_dropDown; }
    // Shows the drop-down's model (again) under its captions, widths and hidden columns; the
    // typed text is kept. Called again after the drop-down's model or set-up changed.
    void attachList();

private:
    std::shared_ptr<GridDropDown> m_dropDown;
    GridColours m_colours;
    QCompleter* m_completer = nullptr;
    int m_chosen = -1;
};

} // namespace tarvix::ui
