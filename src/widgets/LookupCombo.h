#pragma once

#include "GridDropDownEditor.h"

#include "database/ResultSet.h"

namespace tarvix::ui {

class ResultSetModel;

// The lookup box of a document window: a box for a code whose list shows several columns of
// a result (or of any model, a record set's among them), under the result's field names or
// captions of the window's own. A typed code is matched, ignoring case but not accents,
// against the list field; typing opens the list at the first entry that begins with the text.
// The box's value is the bound field of the matching row (an id, say, where the code is
// shown). A code that is not in the list is refused with the message the grids give, and the
// box keeps the focus, unless the window allows codes outside the list (the value is then the
// text as typed). An empty box is allowed (its value is Null) unless the window says otherwise.
// The text is checked when the box loses the focus and on Enter; choosing an entry of the list
// takes it at once. A value set before the list arrives (or that a later list holds no longer)
// is kept: a new list takes it over, quietly, when one of its rows holds it.
class LookupCombo : public GridDropDownEditor {
    Q_OBJECT
public:
    explicit LookupCombo(QWidget* parent = nullptr);

    // The list: rows of a result (kept by the box), or a model the caller keeps. The box keeps
    // its value: the row of the new list that holds it becomes the value's row, without
    // valueChanged (the value is the one set); while no row holds it, it is shown as text as
    // setValue() shows it, and a later list that holds it takes it.
    void setRows(const db::ResultSet& rows);
    void setList(QAbstractItemModel* model);
    QAbstractItemModel* list() const;

    // The column matched against typed text (the code) and the column the value comes from.
    void setListField(int column);
    void setBoundField(int column) { m_boundField = column; }
    int boundField() const { return m_boundField; }
    // Captions (an empty one keeps the field's name), widths in twips (-1 the default) and
    // hidden columns of the list.
    void setColumns(const QStringList& captions, const QList<int>& widthsTwips = {}, const QSet<int>& hidden = {});
    void setLimitToList(bool limit) { m_limitToList = limit; }
    bool limitToList() const { return m_limitToList; }
    void setEmptyAllowed(bool allowed);
    // A refused code shows this text followed by the typed code, and the box is emptied (the
    // list's own message otherwise, the typed text kept).
    void setNotInListMessage(const QString& prefix) { m_notInListPrefix = prefix; }

    // The value of the checked text: the bound field of its row, Null for an empty box, the
    // text itself for a code outside the list that the window allows.
    QVariant value() const { return m_value; }
    // Shows the row whose bound field holds the value (Null empties the box); a value that no
    // row holds is shown as text, and counts only where codes outside the list are allowed (it
    // is kept for the next list, see setList()).
    void setValue(const QVariant& value);
    // The list row of the value; -1 for none.
    int valueRow() const { return m_valueRow; }
    // Another field of the value's row (what choosing the row brings along); Null for none.
    QVariant valueField(int column) const;

    // Checks the typed text against the list and takes its value; false (and the message)
    // when a code outside the list is refused.
    bool checkText();

signals:
    // A new value was taken (typed and checked, or chosen from the list).
    void valueChanged(const QVariant& value);
    // The typed text was checked and accepted, changed or not (the box was left or Enter pressed).
    void textAccepted();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool acceptText();
    QVariant keptValue() const;
    void attach(QAbstractItemModel* model, const QVariant& kept, const QString& typed);
    void take(int row, const QVariant& value);
    // Shows a value set by the window: its row, or its text when no row holds it (then kept in
    // m_setAside for the next list). Emits nothing.
    void showSetValue(const QVariant& value);
    int rowOf(const QVariant& value) const;
    QVariant fieldValue(int row, int column) const;

    ResultSetModel* m_rows = nullptr;
    int m_boundField = 0;
    bool m_limitToList = true;
    bool m_checking = false;
    QString m_notInListPrefix;
    int m_valueRow = -1;
    QVariant m_value;
    QVariant m_setAside; // a value set that no row of the list holds yet; Null for none
};

} // namespace tarvix::ui
