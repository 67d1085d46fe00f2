#pragma once

#include "database/DocumentKeys.h"
#include "database/RecordSet.h"

#include <memory>

namespace tarvix::deliveries {

// The material need of one delivery as the need editor holds it: the delivery's product lines
// (the view Antet_Necesar, read-only) and, following the current one, its need rows of
// Iesiri_Necesar: those of the same delivery, product, product quantity and waste flag. A new
// need row takes those seven values from the product line. Every key value is bound.
struct MaterialNeedRecords {
    // Positions of the product lines' fields.
    enum ProductLine { LineObtinerePf = 5, Comanda, CodMaPf, Denumire, Cantitate, Um, ObtinereDeseuri, LineCount };
    // Positions of the need rows' fields.
    enum NeedRow {
        NeedPfCantitate = 5,
        NeedObtinereDeseuri = 6,
        NecesarTip = 7,
        NecesarCodMaPf,
        NecesarDenumire,
        NecesarUm,
        Unitar,
        NecesarRata,
        NecesarCantitate,
        NecesarCantitateRebuturi,
        NecesarPeUnitar,
        NeedCount
    };

    std::unique_ptr<db::RecordSet> products;
    std::unique_ptr<db::RecordSet> need;

    // Throws DbError when either set cannot be read.
    static MaterialNeedRecords open(const db::Database& firm, const db::DeliveryKey& key);
};

} // namespace tarvix::deliveries
