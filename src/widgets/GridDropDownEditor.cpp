/*
 * Shows a drop-down's model as a combo box whose list is a table, and keeps track of whether the
 * text was chosen or typed. attachList() puts the model behind a proxy that supplies the captions,
 * and hands that proxy to the combo's list and, when the list opens while typing, to a completer's
 * popup. Both lists report a choice into m_chosen, which typing or setText() sets back to -1. The
 * proxy keeps the source's row numbers, so a row from GridDropDown and one from the views mean the
 * same entry.
 */
#include "GridDropDownEditor.h"

#include "PlaceTwips.h"
#include "VbColor.h"

#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QTableView>

namespace tarvix::ui {

namespace {

// The list's model under the drop-down's captions.
class CaptionedList : public QIdentityProxyModel {
public:
    CaptionedList(QStringList captions, QObject* parent) : QIdentityProxyModel(parent), m_captions(std::move(captions)) {}

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // A section past the end of the captions, or with an empty one, shows the model's own
        // header.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_captions.size()
            && !m_captions.at(section).isEmpty())
            return m_captions.at(section);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

private:
    QStringList m_captions;
};

// The list that opens while the user types. Enter while it shows takes its highlighted entry
// and then reaches the box as Enter typed in the box does (the code is checked, the focus moves
// on where the box's window asks for it): a plain completer would swallow the key.
class ListWhileTyping : public QCompleter {
public:
    explicit ListWhileTyping(QComboBox* box) : QCompleter(box), m_box(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // (The event's type first: popup() makes a list when there is none yet.)
        if (event->type() == QEvent::KeyPress && watched == popup() && popup()->isVisible()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                const QModelIndex highlighted = popup()->currentIndex();
                popup()->hide();
                if (highlighted.isValid()) {
                    // The text comes from the completion column, whichever cell of the row is
                    // highlighted; activated() then records the row in m_chosen.
                    m_box->setEditText(highlighted.sibling(highlighted.row(), completionColumn()).data().toString());
                    emit activated(highlighted);
                }
                // Sent after the text and row are set, so the box handles Enter with the chosen
                // entry in place. sendEvent() returns when the box is done, so the event can live
                // on the stack.
                QKeyEvent enter(QEvent::KeyPress, key->key(), key->modifiers());
                QCoreApplication::sendEvent(m_box, &enter);
                return true;
            }
        }
        return QCompleter::eventFilter(watched, event);
    }

private:
    QComboBox* m_box;
};

} // namespace

void GridDropDownEditor::configureListView(QTableView* view, const GridDropDown& dropDown, const GridColours& colours)
{
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    QFont bold = view->horizontalHeader()->font();
    bold.setBold(true);
    view->horizontalHeader()->setFont(bold);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, vbColor(colours.evenRowBack));
    palette.setColor(QPalette::AlternateBase, vbColor(colours.oddRowBack));
    palette.setColor(QPalette::Highlight, vbColor(colours.highlightBack));
    palette.setColor(QPalette::HighlightedText, vbColor(colours.highlightFore));
    view->setPalette(palette);
    view->setAlternatingRowColors(colours.alternating);
    if (!view->model())
        return;
    int width = 0;
    // A width of -1 or a missing one keeps the view's own. Hidden columns add nothing: 60 and 100
    // pixels shown give 160, and 164 with the margin when no list width is set.
    for (int column = 0; column < view->model()->columnCount(); ++column) {
        const bool hidden = dropDown.hiddenColumns.contains(column);
        view->setColumnHidden(column, hidden);
        if (column < dropDown.widthsTwips.size() && dropDown.widthsTwips.at(column) >= 0)
            view->setColumnWidth(column, twips(dropDown.widthsTwips.at(column)));
        if (!hidden)
            width += view->columnWidth(column);
    }
    const int listWidth = dropDown.listWidthTwips >= 0 ? twips(dropDown.listWidthTwips) : width + 4;
    view->setMinimumWidth(listWidth);
}

GridDropDownEditor::GridDropDownEditor(std::shared_ptr<GridDropDown> dropDown, const GridColours& colours, QWidget* parent)
    : QComboBox(parent), m_dropDown(std::move(dropDown)), m_colours(colours)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setFrame(false);
    // Making the box editable gives it Qt's own completer. It is removed before attachList(),
    // which may install another.
    setCompleter(nullptr);
    attachList();
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int row) { m_chosen = row; });
    // textEdited comes only from the user's typing, so text set by code does not reset m_chosen
    // here.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_chosen = -1; });
}

void GridDropDownEditor::attachList()
{
    QAbstractItemModel* list = m_dropDown->model();
    if (!list)
        return;
    // Changing the model and clearing the index overwrite the text, so it is put back once the
    // list is in place.
    const QString typed = currentText();
    auto* captioned = new CaptionedList(m_dropDown->captions, this);
    captioned->setSourceModel(list);

    auto* view = new QTableView;
    setModel(captioned);
    setModelColumn(m_dropDown->listField());
    setView(view);
    // Needs the model that setView() has just given the view; without one the columns would not be
    // set up.
    configureListView(view, *m_dropDown, m_colours);
    setCurrentIndex(-1);
    setEditText(typed);

    if (!m_dropDown->opensWhileTyping)
        return;
    // One completer serves every list the box is given.
    if (!m_completer) {
        m_completer = new ListWhileTyping(this);
        m_completer->setCaseSensitivity(Qt::CaseInsensitive);
        // The whole list stays in the popup, so a popup row is also the list row stored in
        // m_chosen.
        m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        m_completer->setPopup(new QTableView);
        lineEdit()->setCompleter(m_completer);
        connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this,
                [this](const QModelIndex& index) { m_chosen = index.row(); });
    }
    m_completer->setModel(captioned);
    m_completer->setCompletionColumn(m_dropDown->listField());
    configureListView(static_cast<QTableView*>(m_completer->popup()), *m_dropDown, m_colours);
}

QString GridDropDownEditor::text() const
{
    return currentText();
}

void GridDropDownEditor::setText(const QString& text)
{
    setEditText(text);
    // setEditText() raises no textEdited, so the choice is reset here.
    m_chosen = -1;
}

void GridDropDownEditor::openList()
{
    const QString typed = text();
    showPopup();
    // showPopup() moves the view to the combo's current entry, so the nearest one is set after it.
    // Only the view moves: the combo's own index and m_chosen stay.
    const int row = m_dropDown->findNear(typed);
    if (row >= 0 && model()) {
        const QModelIndex near = model()->index(row, m_dropDown->listField());
        view()->setCurrentIndex(near);
        view()->scrollTo(near, QAbstractItemView::PositionAtCenter);
    }
    setEditText(typed);
}

} // namespace tarvix::ui
