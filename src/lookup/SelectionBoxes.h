#pragma once

#include "lookup/logic/CodeLists.h"

#include <QList>
#include <QStringList>

#include <functional>

class QWidget;

namespace tarvix {
struct AppState;
}

namespace tarvix::lookup {

// One lookup box of a selection window's filter: the LookupCombo of that name and the rows it
// offers, code and description unless told otherwise.
struct SelectionBox {
    const char* combo;
    std::function<db::ResultSet()> rows;
    QStringList captions{QStringLiteral("Cod"), QStringLiteral("Denumire")};
    QList<int> widthsTwips{1000, 3500};
};

// The rows of a code list on the session's connections, read when the box is filled.
std::function<db::ResultSet()> codeListRows(CodeList list, const AppState& state);

// Fills each box of `window`: its columns and rows (a list that cannot be read leaves its box
// empty, the window still opens), an empty box allowed. With `limitToList` a code the list does
// not hold is refused; without it the box also takes a typed code.
void fillSelectionBoxes(QWidget& window, const QList<SelectionBox>& boxes, bool limitToList);

} // namespace tarvix::lookup
