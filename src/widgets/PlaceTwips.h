#pragma once

#include "core/Twips.h"

#include <QRect>
#include <QString>
#include <QWidget>

namespace tarvix::ui {

// Geometry in the designs is in twips; 15 twips make one pixel at the designs' 96 dpi.
constexpr int twips(int value)
{
    return twipsToDots(value, 96);
}

// A rectangle of a window design (left, top, width, height in twips) in pixels, 15 twips to
// the pixel as the designs were drawn at 96 dpi; each value converts on its own.
QRect twipsRect(int left, int top, int width, int height);

// Places a control where the window design puts it (left, top, width, height in twips) and
// gives it back, so that a control is made, named and placed in one line.
template <class W>
W* placeTwips(W* w, int left, int top, int width, int height)
{
    static_cast<QWidget*>(w)->setGeometry(twipsRect(left, top, width, height));
    return w;
}

// The same, giving the control the design's name (tests find it by that name).
template <class W>
W* placeTwips(W* w, const QString& objectName, int left, int top, int width, int height)
{
    w->setObjectName(objectName);
    return placeTwips(w, left, top, width, height);
}

} // namespace tarvix::ui
