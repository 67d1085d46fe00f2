#pragma once

#include "database/DocumentKeys.h"

namespace tarvix::invoices {

// The goods lines of the export invoice given. The header stores its row before it asks, so
// the lines always find their header; viewOnly opens them for reading (a closed invoice, or an
// invoice the list opened for viewing).
struct ExportInvoiceLinesRequest {
    static constexpr char window[] = "Frm_Factura_Export_Continut";

    db::ExportInvoiceKey key;
    bool viewOnly = false;
};

// The take-over of the export invoice's lines from closed deliveries. The header is stored
// before it asks: the currency and exchange rate the valuation needs are read from its row.
struct ExportInvoiceTakeOverRequest {
    static constexpr char window[] = "Frm_Fact_Exp_Preluare";

    db::ExportInvoiceKey key;
};

} // namespace tarvix::invoices
