#pragma once

#include <QDate>
#include <QString>

namespace tarvix {

// The declarations under the guarantee letters of one firm: what is shown ("TOATE": every valid
// letter against every declaration that holds guarantee; "SELECTIE": one letter, named by its
// number and date, against those it covers) and the fiscal code (the firm's, or the chosen
// letter's).
struct GuaranteeDischargeRequest {
    static constexpr char window[] = "Frm_DVOT_Firma";

    QString viewMode;
    QString fiscalCode;
    QString letterNumber = {};
    QDate letterDate = {};
    bool brokersLetter = false;
};

} // namespace tarvix
