#pragma once

#include "core/Decimal.h"
#include "database/DocumentKeys.h"

#include <QString>
#include <optional>

namespace tarvix::discharge {

// "Cerere Vama" of the DVE register: the request about the selected closing declaration, with
// the register row's columns and the guarantee the DVE releases (the register's financial
// information, rounded to 2 decimals; nullopt or 0 when it releases none). A blank number is
// refused with "Selectati un document cu NR si DATA DVOT".
struct DveCustomsRequest {
    static constexpr char window[] = "Frm_Cerere_DVE";

    db::DeclarationKey key; // DV_Numar, DV_Data, Cod_Vama
    QString Fel_Op;
    QString Regim;
    QString Nr_Intern;
    std::optional<Decimal> releasedGuarantee;
};

} // namespace tarvix::discharge
