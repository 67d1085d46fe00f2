#pragma once

#include "CustomsRequests.h"
#include "ReportLayout.h"

#include "entries/logic/EntryStock.h"

namespace tarvix {
struct AppState;
}

namespace tarvix::reports {

// A built-in printout ready for the layout: its report with every field filled, its rows and
// sub-reports, the report window's caption and the exports' base name.
struct BuiltPrintout {
    ReportDefinition definition;
    ReportData data;
    PrintoutTitle title;
};

// The named report of a definition file of the session's report definition folder; throws
// ReportDefinitionError when the file or the report is missing.
ReportDefinition definitionOf(const AppState& session, const QString& file, const QString& report);

// The six customs requests (definitions in Import.xml and Deblocari.xml). The two that print
// the tax totals of a declaration run REP_Taxare_Total_DV on the firm connection once; a
// declaration date that does not read is refused (std::invalid_argument) before it runs.
BuiltPrintout buildAdmissionRequest(const AdmissionBoxes& boxes, const AppState& session);
BuiltPrintout buildAdmissionAuthorization(const AdmissionBoxes& boxes, const AppState& session);
BuiltPrintout buildImpRequest(const ImpRequestBoxes& boxes, const AppState& session);
BuiltPrintout buildDveRequest(const DveRequestBoxes& boxes, const AppState& session);
BuiltPrintout buildDvotLiquidation(const DvotLiquidationBoxes& boxes, const AppState& session);
BuiltPrintout buildJustification(const JustificationBoxes& boxes, const AppState& session);

// The stock of entries (Export.xml, "Stoc_Intrari_Selectie" with "Stoc_Intrari_Iesiri"): the
// entry lines under the view's lines condition and the consumption rows under its consumption
// condition, both read on the firm connection with their values bound. An empty lines
// condition prints every entry and the filter line says so; an empty consumption condition
// gives every consumption row to the link of the sub-report.
BuiltPrintout buildEntriesStock(const entries::StockSelection& selection, const AppState& session);
// The filter line of the stock of entries: "Filtru: " and the lines condition's text, or
// "Filtru: toate intrarile" when there is none.
QString entriesStockFilterLine(const entries::StockSelection& selection);

// The stock card of one article as its window shows it (Export.xml, "Fisa_Magazie" with
// "Fisa_Magazie_Intrari" and "Fisa_Magazie_Iesiri"): texts copied as shown, the rows of its
// two lists.
struct StockCardSnapshot {
    QString articleCode;     // the article box's text when printing (Cod_MA_PF)
    QString articleLine;     // Label1
    QString totalStock;      // Txt_Stoc_Total
    QString selectionStock;  // Txt_Stoc_Selectie
    QString condition;       // Txt_Conditie
    std::shared_ptr<const ReportRows> entries; // Grid_Intrari
    std::shared_ptr<const ReportRows> outputs; // Grid_Iesiri
};
BuiltPrintout buildStockCard(const StockCardSnapshot& card, const AppState& session);

// The guarantee letters against the open declarations they cover (Deblocari.xml, "DEB_SG_DVOT"
// with "DEB_SG" in its header). A list without rows prints empty.
struct GuaranteeSnapshot {
    QString totalLetters;   // Txt_SumaSG
    QString stillNeeded;    // Txt_GarantieRamasa
    QString available;      // Txt_Disponibil
    std::shared_ptr<const ReportRows> declarations; // GridDVOT
    std::shared_ptr<const ReportRows> letters;      // GridSG
};
BuiltPrintout buildGuaranteeDvot(const GuaranteeSnapshot& guarantees, const AppState& session);

} // namespace tarvix::reports
