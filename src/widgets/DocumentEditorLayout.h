#pragma once

#include "LayoutExtra.h"

#include <QStringList>

class QWidget;

namespace tarvix::ui {

// The set-up the editor of one document shares (a header of boxes and code lists above the
// grid of its lines, a message line below): Enter moves on, as Tab does, in the window's own
// text boxes and in its code lists but those named in `noEnter`; the room of a larger screen
// goes to the lines grid, the message line moves down by it and widens, and the window grows.
void setUpDocumentEditor(QWidget* window, const LayoutExtra& extra, QWidget* lines, QWidget* message,
                         const QStringList& noEnter = {});

} // namespace tarvix::ui
