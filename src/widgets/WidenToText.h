#pragma once

#include <Qt>

class QWidget;

namespace tarvix::ui {

// Widens a label or a button whose box is narrower than its one-line text, keeping the edge
// named (Qt::AlignLeft keeps its left edge, Qt::AlignRight its right edge); a box wide enough is
// left as it is. Nothing of the text is dropped: the box grows instead.
void WidenToText(QWidget* control, Qt::AlignmentFlag keptEdge);

} // namespace tarvix::ui
