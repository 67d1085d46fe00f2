#pragma once

#include "database/DocumentKeys.h"

#include <QList>
#include <QString>

namespace tarvix::db {
class Dialect;
}

namespace tarvix::entries {

// One criterion box of a filter window: named after the column it filters, tagged with its
// kind letter and table ("T_Magazie_Antet": a text of Magazie_Antet; "N_…" a number, "D_…" a
// date), holding what the user typed or chose, and the label the window shows beside it.
struct CriterionBox {
    QString column;
    QString tag;
    QString text;
    QString label; // empty: the box is named by its column
};

// The condition built from a filter window's criterion boxes and its period. Every value is
// bound; the text forms (literals from the dialect) are for showing and printing only.
struct TagFilter {
    db::SqlCondition condition; // the boxes' conditions and then the period; empty: no criterion
    db::SqlCondition period;    // the period alone; empty when neither date is given
    QString conditionText;
    QString periodText;
    // The condition in the user's words, for the screen and the printouts: each box by its
    // label with the value as the user reads it (dates dd.mm.yyyy), then the period.
    QString conditionWords;

    bool isEmpty() const { return condition.sql.isEmpty(); }
};

// A value a box holds that does not read as its kind; what() names the column compared, `box`
// the box by its label (the period boxes: "Perioada"), `kind` is 'N' (a number) or 'D' (a date).
struct CriterionError : std::invalid_argument {
    CriterionError(const QString& column, QString box_, QChar kind_)
        : std::invalid_argument(column.toStdString()), box(std::move(box_)), kind(kind_)
    {
    }
    QString box;
    QChar kind;
};

// The refusal a window shows for such a value: the box by its label and the form expected.
// Example: "Valoare nerecunoscuta in : Articol DV (se asteapta un numar)".
QString criterionRefusal(const CriterionError& error);

// Rule: the boxes are taken in the window's order and their conditions stand in the reverse
// order, joined by AND; a box without a tag, with a kind letter other than T, N, D, or blank
// (empty or a single blank) adds nothing. A text compares equal, a number equal to its value, a
// date equal to the day typed in the user's notation (31.12.2005). The period keeps the days
// from the start and/or up to the end, on `periodColumn`, and follows the boxes' conditions.
// Example: DV_Numar 1234, Regim 40 and the start 01.01.2005 give Magazie_Antet.Regim = '40' AND
// Magazie_Antet.DV_Numar = '1234' AND Magazie_Antet.Document_Data >= 2005-01-01, in the user's
// words "Regim import = 40, DV Numar = 1234, Perioada de la 01.01.2005".
// Throws CriterionError for a number or date box (or a period date) that does not read, and
// db::TypedTextError for a text that holds a NUL character.
TagFilter buildTagFilter(const db::Dialect& dialect, const QList<CriterionBox>& boxes, const QString& start,
                         const QString& end, const QString& periodColumn);

// A condition's single comparison, for a window that names its columns itself: `column` (any
// qualified name the program gives) equal to the text, number or date typed.
void addCriterion(const db::Dialect& dialect, TagFilter& filter, QChar kind, const QString& column,
                  const QString& text, const QString& label = {});

// A date as the user types it (31.12.2005, 31/12/2005, 2005-12-31); invalid when it does not read.
QDate criterionDate(const QString& text);

} // namespace tarvix::entries
