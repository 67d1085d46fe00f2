#pragma once

#include <QColor>
#include <QString>

class QMenuBar;

namespace tarvix {

// A stored colour value (&H00BBGGRR, or a system colour: high bit set, the system colour's
// index in the low byte) as the colour it stands for now. A system colour takes the current
// colour of the matching palette role; an index without one gives black.
QColor OleColorToRgb(quint32 colour);

// The style sheet that gives a menu bar and all its menus and submenus that background.
QString menuStyleSheet(const QColor& background);

// Colours the menu bar and every menu under it.
void SetMenuBarColor(QMenuBar* bar, quint32 colour);

} // namespace tarvix
