#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>

namespace tarvix::ui {

// A drop-down list that serves the cells of a grid column: a model of several columns (code
// first as a rule), of which the list field is what a cell takes. A typed value must equal,
// without regard to case (as TextFold compares, Romanian letters included), the list field of
// one of its rows. The model belongs to the caller, who may replace or re-query it at any time
// (before a cell is edited, for example).
class GridDropDown {
public:
    explicit GridDropDown(QAbstractItemModel* model = nullptr, int listField = 0)
        : m_model(model), m_listField(listField)
    {
    }

    QAbstractItemModel* model() const { return m_model; }
    void setModel(QAbstractItemModel* model) { m_model = model; }
    int listField() const { return m_listField; }
    void setListField(int column) { m_listField = column; }

    // Captions and widths (twips, -1 the default) of the list's columns; hidden columns.
    QStringList captions;
    QList<int> widthsTwips;
    QSet<int> hiddenColumns;
    int listWidthTwips = -1;
    // A cell may be emptied (otherwise an empty value is refused like any other).
    bool emptyAllowed = false;
    // Typing in the cell opens the list and moves it to the first entry that begins with the text.
    bool opensWhileTyping = false;

    int rowCount() const { return m_model ? m_model->rowCount() : 0; }
    QVariant code(int row) const;
    // The first row whose list field equals the text, ignoring case; -1 when none.
    int findCode(const QString& text) const;
    // The first row whose list field begins with the text, ignoring case; -1 when none.
    int findPrefix(const QString& text) const;
    // The row nearest to a text the list does not hold, for the list to open on: the first that
    // begins with it; else the first that begins with it once points, dashes and blanks are left
    // out of both ("41" finds "4.1"); else the first that the text sorts before; else the last.
    // -1 for an empty list.
    int findNear(const QString& text) const;

private:
    QPointer<QAbstractItemModel> m_model;
    int m_listField = 0;
};

} // namespace tarvix::ui
