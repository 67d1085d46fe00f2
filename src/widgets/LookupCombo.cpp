#include "LookupCombo.h"

#include "MessageBox.h"
#include "ResultSetModel.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace tarvix::ui {

namespace {

std::shared_ptr<GridDropDown> emptyList()
{
    auto list = std::make_shared<GridDropDown>();
    list->emptyAllowed = true;
    list->opensWhileTyping = true;
    return list;
}

} // namespace

LookupCombo::LookupCombo(QWidget* parent) : GridDropDownEditor(emptyList(), GridColours(), parent)
{
    setFrame(true);
    m_rows = new ResultSetModel(this);
    connect(this, qOverload<int>(&QComboBox::activated), this,
            [this](int row) { take(row, fieldValue(row, m_boundField)); });
}

void LookupCombo::setRows(const db::ResultSet& rows)
{
    // What the box holds is read before the rows change under it.
    const QVariant kept = keptValue();
    const QString typed = text();
    m_rows->setResultSet(rows);
    attach(m_rows, kept, typed);
}

void LookupCombo::setList(QAbstractItemModel* model)
{
    attach(model, keptValue(), text());
}

// The value outlives the list: its row's value, or the value set aside while it was shown as
// text (unless the user has typed over that text since).
QVariant LookupCombo::keptValue() const
{
    if (m_valueRow >= 0)
        return m_value;
    if (!m_setAside.isNull() && text() == m_setAside.toString())
        return m_setAside;
    return {};
}

void LookupCombo::attach(QAbstractItemModel* model, const QVariant& kept, const QString& typed)
{
    m_setAside = QVariant();
    dropDown()->setModel(model);
    attachList();
    if (!kept.isNull()) {
        showSetValue(kept);
    } else {
        // No row is chosen by the list's arrival: the box stays as it was, empty at first.
        setCurrentIndex(-1);
        setEditText(typed);
    }
}

QAbstractItemModel* LookupCombo::list() const
{
    return dropDown()->model();
}

void LookupCombo::setListField(int column)
{
    dropDown()->setListField(column);
    attachList();
}

void LookupCombo::setColumns(const QStringList& captions, const QList<int>& widthsTwips, const QSet<int>& hidden)
{
    dropDown()->captions = captions;
    dropDown()->widthsTwips = widthsTwips;
    dropDown()->hiddenColumns = hidden;
    attachList();
}

void LookupCombo::setEmptyAllowed(bool allowed)
{
    dropDown()->emptyAllowed = allowed;
}

QVariant LookupCombo::fieldValue(int row, int column) const
{
    const QAbstractItemModel* rows = list();
    if (!rows || row < 0 || row >= rows->rowCount())
        return {};
    return rows->index(row, column).data(Qt::EditRole);
}

int LookupCombo::rowOf(const QVariant& value) const
{
    const QAbstractItemModel* rows = list();
    for (int row = 0; rows && row < rows->rowCount(); ++row)
        if (fieldValue(row, m_boundField) == value)
            return row;
    return -1;
}

void LookupCombo::showSetValue(const QVariant& value)
{
    const int row = rowOf(value);
    m_valueRow = row;
    if (row >= 0) {
        m_value = fieldValue(row, m_boundField);
        setCurrentIndex(row);
        setEditText(fieldValue(row, dropDown()->listField()).toString());
        return;
    }
    setEditText(value.toString());
    m_value = m_limitToList ? QVariant() : QVariant(value.toString());
    m_setAside = value;
}

void LookupCombo::take(int row, const QVariant& value)
{
    m_setAside = QVariant();
    const bool changed = row != m_valueRow || value != m_value;
    m_valueRow = row;
    m_value = value;
    if (row >= 0) {
        setCurrentIndex(row);
        setEditText(fieldValue(row, dropDown()->listField()).toString());
    }
    if (changed)
        emit valueChanged(m_value);
}

void LookupCombo::setValue(const QVariant& value)
{
    if (value.isNull() || !value.isValid()) {
        setEditText(QString());
        take(-1, QVariant());
        return;
    }
    if (const int row = rowOf(value); row >= 0) {
        take(row, fieldValue(row, m_boundField));
        return;
    }
    setEditText(value.toString());
    take(-1, m_limitToList ? QVariant() : QVariant(value.toString()));
    m_setAside = value;
}

QVariant LookupCombo::valueField(int column) const
{
    return m_valueRow < 0 ? QVariant() : fieldValue(m_valueRow, column);
}

bool LookupCombo::checkText()
{
    if (!acceptText())
        return false;
    emit textAccepted();
    return true;
}

bool LookupCombo::acceptText()
{
    const QString typed = text();
    if (typed.trimmed().isEmpty()) {
        if (dropDown()->emptyAllowed) {
            take(-1, QVariant());
            return true;
        }
    } else if (const int row = dropDown()->findCode(typed); row >= 0) {
        take(row, fieldValue(row, m_boundField));
        return true;
    } else if (!m_limitToList) {
        take(-1, typed);
        return true;
    }
    if (m_checking)
        return false;
    m_checking = true;
    const bool ownMessage = !m_notInListPrefix.isEmpty();
    MessageBox::show(ownMessage ? m_notInListPrefix + typed : QStringLiteral("Selectati o valoare din lista"),
                     QStringLiteral("Mesaj"), MessageBox::Icon::Error, MessageBox::Buttons::Ok, this);
    if (ownMessage) {
        setEditText(QString());
        take(-1, QVariant());
    }
    m_checking = false;
    return false;
}

void LookupCombo::focusOutEvent(QFocusEvent* event)
{
    GridDropDownEditor::focusOutEvent(event);
    // The list and the type-ahead list take the focus for a while: that is no leaving of the box.
    // Nor is going to another program's window.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason || m_checking)
        return;
    if (!checkText())
        setFocus(Qt::OtherFocusReason);
}

void LookupCombo::keyPressEvent(QKeyEvent* event)
{
    // Enter checks the text first; a refused code keeps the key from going on.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !view()->isVisible() && !checkText())
        return;
    GridDropDownEditor::keyPressEvent(event);
}

} // namespace tarvix::ui
