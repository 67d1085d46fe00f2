#pragma once

#include <QString>

namespace tarvix {

// The units of measure of one article: its code, fixed in the window, and its base unit as the
// opener shows it (used in the conversion expressions until a base unit row is saved).
struct UnitEditorRequest {
    static constexpr char window[] = "Frm_UM_Supl";

    QString articleCode;
    QString baseUnit;
};

} // namespace tarvix
