#pragma once

#include "core/Twips.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

class QGridLayout;
class QLabel;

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

// The columns and rows of a form as its design draws it (twips): in each column a label and
// the control it names; rows `step` apart from `top`, `height` high (a label `labelDrop` lower
// and `labelHeight` high when given).
struct TwipsForm {
    struct Column {
        int labelLeft = 0, labelWidth = 0, controlLeft = 0, controlWidth = 0;
    };
    std::vector<Column> columns;
    int top = 0, step = 0, height = 0;
    int labelDrop = 0, labelHeight = 0;

    QRect labelRect(int column, int row) const;
    // The control's rectangle: the column's width when `width` is 0, `offset` right of the
    // column's controls (of its labels, `atLabel`).
    QRect controlRect(int column, int row, int width = 0, int offset = 0, bool atLabel = false) const;
};

// One row of a form's placement table: a control the window made, its name (none: the control
// keeps its own), the caption and name of the label before it (no caption: no label), its
// column and row, its width and offset when they are not the column's, and whether it stands
// where the column's labels stand (a check box carrying its own text, a heading).
struct FormField {
    QWidget* control = nullptr;
    const char* name = nullptr;
    const char* caption = nullptr;
    QString labelName;
    int column = 0;
    int row = -1; // -1: the row after the one of the field before it in the table (0 for the first)
    int width = 0;
    int offset = 0;
    bool atLabel = false;
};

// Names and places each field's control of a table, in its order, and makes the label before it
// in the control's parent, the control its buddy (messages name the control after it). Gives
// back the labels in the table's order, nullptr for a field without caption.
QList<QLabel*> placeFields(const TwipsForm& form, const QList<FormField>& fields);
// The same in a grid layout: a field's label in the grid's cell of its row and column, its
// control in the next column (in that cell, `atLabel`); width and offset are the layout's.
QList<QLabel*> placeFields(QGridLayout* grid, const QList<FormField>& fields);

} // namespace tarvix::ui
