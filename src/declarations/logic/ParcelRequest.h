#pragma once

#include "database/DocumentKeys.h"

#include <QVariant>

namespace tarvix::declarations {

// "Colet V.Rovev" of the two discharge registers: the parcel window for the register's selected
// declaration, on import declarations (the DVOT register) or on closing operations (the DVE
// register). `refundOnDischarge` is the DVOT row's Se_Restituie_La_Lichidare (Null when unknown).
struct ParcelRequest {
    static constexpr char window[] = "Frm_Colet";

    bool fromImports = true;
    db::DeclarationKey declaration;
    QVariant refundOnDischarge;
};

} // namespace tarvix::declarations
