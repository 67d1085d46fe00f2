#pragma once

#include "core/Decimal.h"
#include "database/DocumentKeys.h"

#include <QDate>
#include <QString>
#include <optional>

namespace tarvix::discharge {

// "Cerere Lichidare" of the DVOT register: the liquidation request of the selected declaration,
// with the register row's columns the request shows. A blank number is refused with "Selectati
// un document cu NR si DATA DVOT"; a row whose LICHIDAT is not exactly "LICHIDAT" is asked about.
struct DvotLiquidationRequest {
    static constexpr char window[] = "Frm_Cerere_DVOT_Lichidare";

    db::DeclarationKey key;          // DV_Numar, DV_Data, Cod_Vama
    QString LICHIDAT;                // the register's discharge state
    std::optional<Decimal> Garantie; // the guarantee held, Null when the row has none
    QDate Termen;
    QString Autorizatie;
    QString Op;
    QString Regim;
    QString NrIntern; // the stored registration, number "|" date
};

} // namespace tarvix::discharge
