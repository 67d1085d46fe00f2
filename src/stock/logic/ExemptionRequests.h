#pragma once

#include "database/DocumentKeys.h"
#include "session/EditorMode.h"

namespace tarvix::stock {

// The exemption invoice editor, opened by the list: to add an invoice (no key), or to modify or
// view the invoice of the key.
struct ExemptionEditorRequest {
    static constexpr char window[] = "Frm_Scutire";

    EditorMode mode = EditorMode::View;
    db::ExemptionInvoiceKey key;
};

// "Verifica Scutire" of the entry list: the exemption check of the selected entry's declaration
// group (its number included when it has one).
struct ExemptionCheckRequest {
    static constexpr char window[] = "Frm_Verificare_Scutire";

    db::DvGroupKey group;
};

} // namespace tarvix::stock
