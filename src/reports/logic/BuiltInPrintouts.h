#pragma once

#include "BuiltInReports.h"
#include "CustomsRequests.h"

#include "entries/logic/EntryStock.h"

namespace tarvix::reports {

// The built-in printouts of the stock windows and the customs request windows. Each builds a
// BuiltReport from a typed snapshot its window hands over in the request's payload.detail
// (never the window's controls) and the session; every field it fills must exist in its
// report (ReportDefinitionError otherwise), and the report window shows what fails.
void registerPrintouts(BuiltInReports& builtIns);

// The named report of a definition file of the session's definition folder; throws
// ReportDefinitionError when the file or the report is missing.
ReportDefinition definitionOf(const ReportSession& session, const QString& file, const QString& report);

// The six customs requests (definitions in Import.xml and Deblocari.xml): codes
// "CERERE_ADTM", "AUTORIZATIE_ADTM", "CERERE_IMP", "CERERE_DVE", "CERERE_DVOT", "DECONT_ARAD".
// The two that print the tax totals of a declaration run REP_Taxare_Total_DV on the firm
// connection once; a declaration date that does not read is refused (std::invalid_argument)
// before it runs. They print no vendor line and give "Exporta Excel" nothing.
BuiltReport buildAdmissionRequest(const AdmissionBoxes& boxes, const ReportSession& session);
BuiltReport buildAdmissionAuthorization(const AdmissionBoxes& boxes, const ReportSession& session);
BuiltReport buildImpRequest(const ImpRequestBoxes& boxes, const ReportSession& session);
BuiltReport buildDveRequest(const DveRequestBoxes& boxes, const ReportSession& session);
BuiltReport buildDvotLiquidation(const DvotLiquidationBoxes& boxes, const ReportSession& session);
BuiltReport buildJustification(const JustificationBoxes& boxes, const ReportSession& session);

// "STOC_INTRARI", the stock of entries (Export.xml, "Stoc_Intrari_Selectie" with
// "Stoc_Intrari_Iesiri"): the entry lines under the view's lines condition and the consumption
// rows under its consumption condition, both read on the firm connection with their values
// bound. An empty lines condition prints every entry and the filter line says so; an empty
// consumption condition gives every consumption row to the sub-report's link. Excel: the lines,
// then the consumption rows.
BuiltReport buildEntriesStock(const entries::StockSelection& selection, const ReportSession& session);
// The filter line of the stock of entries: "Filtru: " and the lines condition's text, or
// "Filtru: toate intrarile" when there is none.
QString entriesStockFilterLine(const entries::StockSelection& selection);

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
BuiltReport buildStockCard(const StockCardSnapshot& card, const ReportSession& session);

// "DVOT-SG", the guarantee letters against the open declarations they cover (Deblocari.xml,
// "DEB_SG_DVOT" with "DEB_SG" in its header). A list without rows prints empty. Excel: the
// letters, then the declarations.
struct GuaranteeSnapshot {
    QString totalLetters;                              // Txt_SumaSG
    QString stillNeeded;                               // Txt_GarantieRamasa
    QString available;                                 // Txt_Disponibil
    std::shared_ptr<const db::ResultSet> declarations; // GridDVOT
    std::shared_ptr<const db::ResultSet> letters;      // GridSG
};
BuiltReport buildGuaranteeDvot(const GuaranteeSnapshot& guarantees, const ReportSession& session);

} // namespace tarvix::reports
