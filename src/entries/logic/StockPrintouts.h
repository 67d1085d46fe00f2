#pragma once

#include "EntryStock.h"

#include "reports/logic/BuiltInReports.h"

#include <memory>

namespace tarvix::entries {

// The printouts of the stock of entries and of an article's stock card, registered under their
// codes into the report engine's built-in printouts. Each builds from the typed snapshot its
// window hands over in the request's payload.detail.
void registerStockPrintouts(reports::BuiltInReports& builtIns);

// "STOC_INTRARI", the stock of entries (Export.xml, "Stoc_Intrari_Selectie" with
// "Stoc_Intrari_Iesiri"): the entry lines under the view's lines condition and the consumption
// rows under its consumption condition, both read on the firm connection with their values
// bound. An empty lines condition prints every entry and the filter line says so; an empty
// consumption condition gives every consumption row to the sub-report's link. Excel: the lines,
// then the consumption rows.
reports::BuiltReport buildEntriesStock(const StockSelection& selection, const reports::ReportSession& session);
// The filter line of the stock of entries: "Filtru: " and the lines condition in the user's
// words, or "Filtru: toate intrarile" when there is none.
QString entriesStockFilterLine(const StockSelection& selection);

// "FISA_MAGAZIE", the stock card of one article as its window shows it (Export.xml,
// "Fisa_Magazie" with "Fisa_Magazie_Intrari" and "Fisa_Magazie_Iesiri"): texts copied as
// shown, the rows of its two lists (columns: see the definitions). Excel: entries, outputs.
struct StockCardSnapshot {
    QString articleCode;                          // the article box's text when printing (Cod_MA_PF)
    QString articleLine;                          // Label1
    QString totalStock;                           // Txt_Stoc_Total
    QString selectionStock;                       // Txt_Stoc_Selectie
    QString condition;                            // Txt_Conditie
    std::shared_ptr<const db::ResultSet> entries; // Grid_Intrari
    std::shared_ptr<const db::ResultSet> outputs; // Grid_Iesiri
};
reports::BuiltReport buildStockCard(const StockCardSnapshot& card, const reports::ReportSession& session);

} // namespace tarvix::entries
