#pragma once

#include <Qt>

#include <initializer_list>

class QWidget;

namespace tarvix::ui {

// The room a screen larger than the designs' gives a window (the session's LayoutExtraWidth
// and LayoutExtraHeight, in twips). A window lets the control that lists rows take it (grow)
// and moves the controls beyond that control by it (shift), along the orientations named.
struct LayoutExtra {
    int width = 0;
    int height = 0;

    // Widens and/or heightens a placed control by the room.
    void grow(QWidget* w, Qt::Orientations along) const;
    // Moves placed controls right and/or down by the room.
    void shift(std::initializer_list<QWidget*> controls, Qt::Orientations along) const;
};

} // namespace tarvix::ui
