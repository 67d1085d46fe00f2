#pragma once

#include "session/EditorMode.h"

#include <QString>

namespace tarvix {

// The technical sheet of a finished product: the editor's mode and the product's code (empty:
// a new sheet).
struct TechSheetRequest {
    static constexpr char window[] = "Frm_Fisa_PF";

    EditorMode mode = EditorMode::View;
    QString productCode;
};

} // namespace tarvix
