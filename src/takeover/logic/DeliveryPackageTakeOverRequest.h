#pragma once

#include <QString>

namespace tarvix {

// The take-over of whole delivery packages, with the import models of one destination.
struct DeliveryPackageTakeOverRequest {
    static constexpr char window[] = "Frm_Livrari_Preluare_Tampon_TOT";

    QString destination;
};

} // namespace tarvix
