#pragma once

#include "database/DocumentKeys.h"

#include <QDate>

namespace tarvix::discharge {

// "Decont Arad" of the DVOT register: the justification statement of the selected declaration
// and its term. A blank number is refused with "Selectati un document".
struct JustificationStatementRequest {
    static constexpr char window[] = "Frm_Decont_Arad";

    db::DeclarationKey key; // DV_Numar, DV_Data, Cod_Vama
    QDate Termen;
};

} // namespace tarvix::discharge
