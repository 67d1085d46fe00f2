#pragma once

#include <QList>
#include <QPair>
#include <QVector>

#include <span>

class QWidget;

namespace tarvix::ui {

// The columns of labelled controls of a form (a document's header), laid out left to right in
// the font the window shows: each label widened to its text, each column's controls right of
// its widest label, the next column right of its controls and labels (or at its place in the
// design, when that lies further right).
class FormColumns {
public:
    explicit FormColumns(int count) : m_columns(count) { }

    // A label of the column. A check box standing among the labels takes room without pushing
    // the controls (`pushesControls` false).
    void addLabel(int column, QWidget* label, bool pushesControls = true);
    // A control of the column, `offsetTwips` right of the column's controls' left edge.
    void addControl(int column, QWidget* control, int offsetTwips = 0);

    // Lays the columns out from `leftTwips`; `designLeftsTwips`, when given, holds each
    // column's leftmost place.
    void layOut(int leftTwips, std::span<const int> designLeftsTwips = {}) const;

private:
    struct Column {
        QList<QPair<QWidget*, bool>> labels;
        QList<QPair<QWidget*, int>> controls;
    };
    QVector<Column> m_columns;
};

} // namespace tarvix::ui
