/*
 * Builds a panel of stock search criteria from a layout and reads back what the user entered. The
 * constructor creates one box for each entry of entries::stockCriteria(), in that order, and
 * m_boxes keeps the same order, so an index means the same criterion in both. fillLists() is a
 * separate step that needs the session state and finds the combos by object name. criterionBoxes()
 * returns the criteria, while the period is read through start() and end().
 */
#include "StockCriteriaPanel.h"

#include "entries/logic/EntryStock.h"
#include "lookup/SelectionBoxes.h"
#include "lookup/logic/CodeLists.h"
#include "reference/logic/CustomsCodeLists.h"

#include "session/AppState.h"
#include "widgets/LookupCombo.h"
#include "widgets/PlaceTwips.h"

#include <QLabel>
#include <QLineEdit>

namespace tarvix::stock {

namespace {

const QString kArticle = QStringLiteral("Cod_MA_PF");
// A label is 1800 twips wide and starts 1860 before its box, leaving a gap of 60: for a box at
// 2000 it runs from 140 to 1940.
constexpr int kLabelOffset = 1860;

QLabel* criteriaLabel(const QString& text, QWidget* parent, int boxLeft, int boxTop)
{
    return ui::placeTwips(new QLabel(text, parent), boxLeft - kLabelOffset, boxTop + 60, 1800, 255);
}

// A combo without a chosen value gives its typed text, so free entries count as well. The box must
// be a QLineEdit or a LookupCombo, since the second cast is not tested.
QString boxText(const QWidget* box)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(box))
        return edit->text();
    const auto* combo = qobject_cast<const ui::LookupCombo*>(box);
    return combo->value().isNull() ? combo->currentText() : combo->value().toString();
}

} // namespace

StockCriteriaPanel::StockCriteriaPanel(const StockCriteriaLayout& layout, QWidget* window)
    : QWidget(window), m_layout(layout)
{
    setObjectName(QStringLiteral("Criterii"));
    // The controls are placed in the window's design coordinates, then the panel takes the room
    // they cover.
    const auto placePeriod = [&] {
        criteriaLabel(QStringLiteral("Perioada :"), this, layout.period.left, layout.period.top);
        m_start = ui::placeTwips(new QLineEdit(this), QStringLiteral("Inceput"), layout.period.left,
                                 layout.period.top, 900, 315);
        m_end = ui::placeTwips(new QLineEdit(this), QStringLiteral("Sfarsit"), layout.period.left + 960,
                               layout.period.top, 900, 315);
        for (QLineEdit* date : {m_start, m_end})
            date->setPlaceholderText(QStringLiteral("zz.ll.aaaa"));
    };
    // The period is created before or after the criteria because Qt's default tab order follows
    // the order of creation.
    if (layout.periodFirst)
        placePeriod();
    const QList<entries::StockCriterion>& criteria = entries::stockCriteria();
    for (int i = 0; i < criteria.size(); ++i) {
        const entries::StockCriterion& c = criteria[i];
        const CriteriaPlace place = layout.boxes.value(i);
        const bool article = c.name == kArticle;
        // Depends on the order of entries::stockCriteria(): a text criterion placed after the
        // sixth would get a combo.
        const bool text = i < 6; // the six text boxes come first
        criteriaLabel(article && !layout.articleLabel.isEmpty() ? layout.articleLabel : c.label, this, place.left,
                      place.top);
        QWidget* box = nullptr;
        if (text) {
            auto* edit = new QLineEdit(this);
            if (c.tag.startsWith(u'D'))
                edit->setPlaceholderText(QStringLiteral("zz.ll.aaaa"));
            box = edit;
        } else {
            box = new ui::LookupCombo(this);
        }
        // Kept on the widget so that criterionBoxes() can return the tag with the box's text.
        box->setProperty("criterionTag", c.tag);
        const int width = article ? 2400 : (text ? layout.textWidth : layout.listWidth);
        m_boxes << ui::placeTwips(box, c.name, place.left, place.top, width, 315);
    }
    if (!layout.periodFirst)
        placePeriod();

    // Measured once, before anything moves. The children shift by the area's corner and the panel
    // takes that corner, so nothing moves on the window: with a corner at (100, 40), a box at
    // (130, 60) goes to (30, 20) inside a panel at (100, 40).
    const QRect covered = childrenRect();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->move(child->pos() - covered.topLeft());
    setGeometry(covered);
}

void StockCriteriaPanel::fillLists(const AppState& state)
{
    using lookup::CodeList;
    const auto box = [&state](const char* name, CodeList list) {
        return lookup::SelectionBox{name, lookup::codeListRows(list, state)};
    };
    // The names must equal the criteria names the constructor gave the combos. Articles are listed
    // with three columns, whose widths come from the layout.
    lookup::fillSelectionBoxes(
        *this,
        {box("Cod_Magazie", CodeList::Warehouses), box("Cod_Intrare", CodeList::EntryCodes),
         box("Provenienta", CodeList::PurchaseOrigins), box("Cod_Furnizor", CodeList::Partners),
         box("Cod_Vama", CodeList::CustomsOffices),
         {"Cod_MA_PF", lookup::codeListRows(CodeList::Articles, state),
          {QStringLiteral("Cod"), QStringLiteral("Denumire"), QStringLiteral("Denumire straina")},
          m_layout.articleColumnWidths},
         {"Regim", [&state] { return CustomsCodeLists::regimes(state.CommonConnection); }}},
        m_layout.limitToList);
}

QList<entries::CriterionBox> StockCriteriaPanel::criterionBoxes() const
{
    const QList<entries::StockCriterion>& criteria = entries::stockCriteria();
    QList<entries::CriterionBox> boxes;
    // Labels come from the criteria list, so an article label replaced by the layout is shown on
    // the panel but not returned here.
    for (int i = 0; i < m_boxes.size(); ++i)
        boxes << entries::CriterionBox{m_boxes[i]->objectName(), m_boxes[i]->property("criterionTag").toString(),
                                       boxText(m_boxes[i]), criteria[i].label};
    return boxes;
}

QString StockCriteriaPanel::start() const
{
    return m_start->text();
}

QString StockCriteriaPanel::end() const
{
    return m_end->text();
}

QString StockCriteriaPanel::articleCode() const
{
    return boxText(findChild<ui::LookupCombo*>(kArticle));
}

} // namespace tarvix::stock
