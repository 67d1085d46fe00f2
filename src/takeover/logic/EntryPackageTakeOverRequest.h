#pragma once

#include <QString>

namespace tarvix {

// The take-over of whole entry packages, with the import models of one destination.
struct EntryPackageTakeOverRequest {
    static constexpr char window[] = "Frm_Intrari_Preluare_Tampon_TOT";

    QString destination;
};

} // namespace tarvix
