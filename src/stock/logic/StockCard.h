#pragma once

#include "entries/logic/TagFilter.h"

#include "core/Decimal.h"
#include "database/Database.h"

#include <QLocale>
#include <memory>

namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix::stock {

// The stock card of one article: the entry lines that match the card's criteria, the
// consumption rows that took from those lines, their totals, the stock of the selection and
// the article's whole stock. It only reads.

// The card's criterion boxes are those of the stock of entries (entries::stockCriteria(), the
// same names, tags and order); the period is on the entry line's document date.
inline const QString kStockCardPeriodColumn = QStringLiteral("Magazie_Continut.Document_Data");

// Rule: the card's condition is the criteria builder's over its boxes (their conditions from
// Regim to Art_DV, each compared as its tag says, values bound) and then the period on the
// entry line's document date, from the start and/or up to the end. Throws
// entries::CriterionError naming the column of a number or date box (or a period date) that does
// not read, db::TypedTextError for a text holding a NUL.
// Example: article MX, warehouse M1 and the period 01.02.2024 - 31.03.2024 give
// Magazie_Continut.Cod_Magazie = 'M1' AND Magazie_Continut.Cod_MA_PF = 'MX' AND
// Magazie_Continut.Document_Data >= 2024-02-01 AND Magazie_Continut.Document_Data <= 2024-03-31.
entries::TagFilter stockCardFilter(const db::Dialect& dialect, const QList<entries::CriterionBox>& boxes,
                                   const QString& start, const QString& end);

// One list of the card with its totals, as one call of its procedure gives them.
struct StockCardList {
    std::shared_ptr<const db::ResultSet> rows;
    // The procedures' output 2: the number of rows plus 1 (see listShown()).
    int count = 1;
    Decimal quantity; // entries: the quantity entered; outputs: the quantity issued
    Decimal waste;    // outputs only: the waste issued with it

    // Rule: a list is shown when its count less 1 is at least 1, that is when it has a row;
    // the count is the rows + 1, so a single row shows.
    bool shown() const { return count - 1 >= 1; }
};

// Rule (Fisa_Magazie_Intrari): the entry lines under the condition (over Magazie_Continut and
// Magazie_Antet), by document date, number, warehouse, goods kind and position, columns:
// Cantitate, UM, Cod_MA_PF (hidden), Document_Numar, Document_Data, Document_Pozitia,
// DV_Numar, DV_Data, Art_DV, Cantitate_ramasa, Cod_Magazie, Cod_Intrare, Denumire,
// Denumire_EN; the total is the sum of Cantitate (a missing one counts 0), exact. One read.
StockCardList stockCardEntries(const db::Database& firm, const db::SqlCondition& condition);
// Rule (Fisa_Magazie_Iesiri): the consumption rows that took from the entry lines under the
// condition, by delivery date, number and row, columns: Consum_Cantitate,
// Consum_Cantitate_Rebuturi, Consum_UM, Document_Numar, Document_Data (the delivery),
// Consum_Document_Numar, Consum_Document_Data (the entry), PF_Obtinut, Consum_Cod_Magazie,
// Consum_Cod_Intrare, Consum_Document_Pozitia; the totals are the sums of the quantity and of
// the waste, exact. One read.
StockCardList stockCardOutputs(const db::Database& firm, const db::SqlCondition& condition);
// Rule (Fisa_Magazie_Stoc_Final): the article's stock, the sum of the remaining quantities of
// all its entry lines whatever the other criteria, 6 decimals; 0 without lines.
Decimal articleStock(const db::Database& firm, const QString& article);

// The figures of one display.
struct StockCardFigures {
    Decimal in;        // the entries' total
    Decimal out;       // the outputs' quantity plus their waste
    Decimal selection; // in - out
    Decimal total;     // the article's stock
};
// Rule: out = issued + waste; the stock of the selection = in - out. A list that is not shown
// counts 0. Example: in 1234.5, issued 12 and waste 2: out 14, selection 1220.5.
StockCardFigures stockCardFigures(const StockCardList& entries, const StockCardList& outputs, const Decimal& total);

// A figure as the card shows it: "##,##0.000000" in the user's notation (1.234,500000).
QString stockCardFigureText(const Decimal& value, const QLocale& locale = QLocale());

// The article line above the lists: the code alone when no entry is shown, else the code,
// " // ", UM, " // ", Denumire, " // ", Denumire_EN of the first entry (a missing piece empty).
QString stockCardArticleLine(const QString& article, const StockCardList& entries);

// Registers Fisa_Magazie_Stoc_Final (1: the article code, 2: output, its stock). The two list
// procedures take a condition the window builds with its values bound: they are called through
// their typed functions only.
void registerStockCardProcedures(db::ProcedureRegistry& registry);

} // namespace tarvix::stock
