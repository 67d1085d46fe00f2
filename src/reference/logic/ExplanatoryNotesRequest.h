#pragma once

#include <QString>

namespace tarvix {

// The explanatory notes on one customs code (the code box of the notes window).
struct ExplanatoryNotesRequest {
    static constexpr char window[] = "Frm_Explicativ";

    QString customsCode;
};

} // namespace tarvix
