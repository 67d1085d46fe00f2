#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"
#include "database/ResultSet.h"
#include "reports/logic/ReportPicker.h"

namespace tarvix::invoices {

// The rows of the export invoice printout (catalogue report 10620, data procedure
// Fact_EXP_Raport): one row per line in position order, each with the invoice's header
// (Document_Numar, Document_Data, Moneda, Curs_Schimb, Vanzator, Cumparator, Cond_Livrare,
// Loc_Livrare), the line (Pozitia, Cod_MA_PF, Denumire, Cod_Vamal, Cantitate, UM, Pret_Unitar,
// Valoare, Net, Brut) and the invoice's totals (Total_Cantitate, Total_Valoare, Total_Net,
// Total_Brut: the exact sums of the lines, a missing value counting as 0). No row for an invoice
// without lines.
db::ResultSet invoicePrintRows(const db::Database& firm, const db::ExportInvoiceKey& invoice);

// Frm_Export_Report, the export invoice list's report picker: its reports by number, each run on
// the invoice of the list's current row, Document_Numar and Document_Data taken by name as
// parameters 1 and 2 (both required).
reports::ReportPickerRule exportReportPicker();

// Opens the picker over the export invoice list; `selectedRow` reads the list's current row
// when a report is run.
struct ExportReportPickerRequest {
    static constexpr char window[] = "Frm_Export_Report";

    reports::PickerRowSource selectedRow;
};

} // namespace tarvix::invoices
