#include "TargetSettings.h"

#include "widgets/DataGrid.h"
#include "widgets/VbColor.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <QWidget>

namespace tarvix::TargetSettings {

namespace {
QWidget* control(QWidget* window, const QString& name)
{
    return window ? window->findChild<QWidget*>(name) : nullptr;
}
} // namespace

void setCaption(QWidget* window, const QString& caption)
{
    if (window)
        window->setWindowTitle(caption);
}

void setVisible(QWidget* window, const QStringList& controls, bool visible)
{
    for (const QString& name : controls)
        if (QWidget* w = control(window, name))
            w->setVisible(visible);
}

void setText(QWidget* window, const QString& name, const QString& text)
{
    QWidget* w = control(window, name);
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(text);
}

void setLocked(QWidget* window, const QString& name, bool locked)
{
    QWidget* w = control(window, name);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setReadOnly(locked);
    else if (auto* text = qobject_cast<QTextEdit*>(w))
        text->setReadOnly(locked);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->setReadOnly(locked);
    else if (w)
        w->setEnabled(!locked);
}

void setComboValue(QWidget* window, const QString& name, const QString& value)
{
    auto* combo = qobject_cast<QComboBox*>(control(window, name));
    if (!combo)
        return;
    const int index = combo->findText(value, Qt::MatchFixedString);
    if (index >= 0)
        combo->setCurrentIndex(index);
    else if (combo->isEditable())
        combo->setEditText(value);
}

void setCodeGridColumns(QWidget* window, const QString& grid, const QString& firstCaption,
                        const QString& secondCaption)
{
    auto* view = qobject_cast<QTableView*>(control(window, grid));
    if (!view)
        return;
    if (!view->model() || view->model()->columnCount() < 2)
        return;
    if (auto* dataGrid = qobject_cast<ui::DataGrid*>(view)) {
        // The grid's own column set-up holds the captions and widths.
        const int first = 1500;
        ui::GridColumn code = dataGrid->column(0);
        code.caption = firstCaption;
        code.widthTwips = first;
        dataGrid->setColumn(0, code);
        ui::GridColumn text = dataGrid->column(1);
        text.caption = secondCaption;
        text.widthTwips = qMax(0, dataGrid->width() * 15 - first - 600);
        dataGrid->setColumn(1, text);
        return;
    }
    if (QAbstractItemModel* model = view->model()) {
        model->setHeaderData(0, Qt::Horizontal, firstCaption);
        model->setHeaderData(1, Qt::Horizontal, secondCaption);
    }
    const int first = ui::twips(1500);
    view->setColumnWidth(0, first);
    view->setColumnWidth(1, qMax(0, view->width() - first - ui::twips(600)));
}

} // namespace tarvix::TargetSettings
