#pragma once

#include <QString>

namespace tarvix {

// The take-over of external data into the buffer tables, with the import models of one
// destination ("IMPORT" or "LIVRARE").
struct BufferTakeOverRequest {
    static constexpr char window[] = "Frm_Preluare_Tampon";

    QString destination;
};

} // namespace tarvix
