#pragma once

#include <QString>

namespace tarvix {

// The tax rates of one customs code: the procedure that returns them, the code, and the
// start year of the code's row as text (empty when it has none).
struct TariffTaxRequest {
    static constexpr char window[] = "Frm_IMP_Taxare_Tarif";

    QString procedure;
    QString code;
    QString year;
};

} // namespace tarvix
