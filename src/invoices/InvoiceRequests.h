#pragma once

#include "database/DocumentKeys.h"
#include "session/EditorMode.h"

#include <QString>
#include <optional>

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

// The register of the firm's export invoices.
struct ExportInvoiceListRequest {
    static constexpr char window[] = "Frm_Lista_Fact_EXP";
};

// The model picker of a new export invoice.
struct InvoiceModelPickerRequest {
    static constexpr char window[] = "Frm_Modele";
};

// The header of one export invoice: viewed or modified (key given), or added, then starting
// from the model named (none: a blank invoice).
struct ExportInvoiceHeaderRequest {
    static constexpr char window[] = "Frm_Factura_Export";

    EditorMode mode = EditorMode::View;
    std::optional<db::ExportInvoiceKey> key;
    QString modelName;
};

} // namespace tarvix::invoices
