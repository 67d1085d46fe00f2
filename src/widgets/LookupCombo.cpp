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
    m_rows->setResultSet(rows);
    setList(m_rows);
}

void LookupCombo::setList(QAbstractItemModel* model)
{
    dropDown()->setModel(model);
    attachList();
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

void LookupCombo::take(int row, const QVariant& value)
{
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
    const QAbstractItemModel* rows = list();
    for (int row = 0; rows && row < rows->rowCount(); ++row) {
        if (fieldValue(row, m_boundField) == value) {
            take(row, fieldValue(row, m_boundField));
            return;
        }
    }
    setEditText(value.toString());
    take(-1, m_limitToList ? QVariant() : QVariant(value.toString()));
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
