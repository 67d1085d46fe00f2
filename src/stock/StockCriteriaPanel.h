#pragma once

#include "entries/logic/TagFilter.h"

#include <QList>
#include <QWidget>

class QLineEdit;

namespace tarvix {
struct AppState;
}

namespace tarvix::stock {

// Where a control of the criteria stands in its window's design (twips).
struct CriteriaPlace {
    int left;
    int top;
};

// How one window lays the criteria out: each box's place in the order of
// entries::stockCriteria() (its label 1860 twips to its left), the start of the period (the end
// box 960 to its right, "Perioada :" to its left), the widths, the article's label and list
// columns, whether the lists take only their own codes and where the period stands in the
// focus order.
struct StockCriteriaLayout {
    QList<CriteriaPlace> boxes;
    CriteriaPlace period;
    int textWidth = 1800; // the six text boxes
    int listWidth = 1800; // the lists but the article's (2400)
    QString articleLabel;
    QList<int> articleColumnWidths; // "Cod", "Denumire", "Denumire straina"
    bool limitToList = false;
    bool periodFirst = false; // the period comes first in the focus order
};

// The criteria of the stock views over the import entries: six text boxes (declaration article,
// number and date, entry position, number and date), seven lists (article, warehouse, goods
// kind, origin, supplier, customs office, regime) and the period, each box named after the
// column it filters and tagged for the criteria builder, each with its label. The stock of
// entries and the stock card both lay their criteria out through it; the window's own controls
// stand around it.
class StockCriteriaPanel : public QWidget {
    Q_OBJECT
public:
    StockCriteriaPanel(const StockCriteriaLayout& layout, QWidget* window);

    // Reads the seven lists (a list that cannot be read stays empty; the window still opens).
    void fillLists(const AppState& state);

    // The boxes in the order of entries::stockCriteria(), with what each holds (a list's code,
    // or the text typed when it holds none) and its label.
    QList<entries::CriterionBox> criterionBoxes() const;
    QString start() const;
    QString end() const;
    // The article list's code (or the text typed).
    QString articleCode() const;

private:
    StockCriteriaLayout m_layout;
    QList<QWidget*> m_boxes; // in the order of entries::stockCriteria()
    QLineEdit* m_start = nullptr;
    QLineEdit* m_end = nullptr;
};

} // namespace tarvix::stock
