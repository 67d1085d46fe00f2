#include "FormColumns.h"

#include "PlaceTwips.h"
#include "WidenToText.h"

#include <QWidget>

namespace tarvix::ui {

void FormColumns::addLabel(int column, QWidget* label, bool pushesControls)
{
    m_columns[column].labels.append({label, pushesControls});
}

void FormColumns::addControl(int column, QWidget* control, int offsetTwips)
{
    m_columns[column].controls.append({control, offsetTwips});
}

void FormColumns::layOut(int leftTwips, std::span<const int> designLeftsTwips) const
{
    int left = twips(leftTwips);
    for (int i = 0; i < m_columns.size(); ++i) {
        const Column& column = m_columns.at(i);
        if (i < int(designLeftsTwips.size()))
            left = qMax(left, twips(designLeftsTwips[i]));
        int controlsLeft = left;
        for (const auto& [label, pushes] : column.labels) {
            label->move(left, label->y());
            WidenToText(label, Qt::AlignLeft);
            if (pushes)
                controlsLeft = qMax(controlsLeft, label->geometry().right() + 5);
        }
        int right = controlsLeft;
        for (const auto& [label, pushes] : column.labels)
            right = qMax(right, label->geometry().right());
        for (const auto& [control, offsetTwips] : column.controls) {
            control->move(controlsLeft + twips(offsetTwips), control->y());
            right = qMax(right, control->geometry().right());
        }
        left = right + 10;
    }
}

} // namespace tarvix::ui
