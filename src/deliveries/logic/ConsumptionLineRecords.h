#pragma once

#include "database/DocumentKeys.h"
#include "database/RecordSet.h"

#include <memory>

namespace tarvix::deliveries {

// The consumption rows of one delivery as the consumption lines editor shows them, each found
// again by its own identity (ID). Only the consumed quantity and the waste can be changed; a row
// changed or deleted moves the stock row it names by the difference (the firm schema's
// consumption trigger, in the same statement). Every key value is bound.
struct ConsumptionLineRecords {
    enum Field {
        PfObtinut = 4,
        ConsumCodMaPf,
        ConsumDenumire,
        ConsumUm,
        ConsumCantitate,
        ConsumRata,
        ConsumCantitateRebuturi,
        ConsumDocumentNumar,
        ConsumDocumentData,
        ConsumDocumentPozitia,
        ConsumDvNumar,
        ConsumDvData,
        ConsumArtDv,
        Count
    };

    // Throws DbError. `orderColumn` (a field of the rows, never typed text) orders them; empty:
    // in the order they were written.
    static std::unique_ptr<db::RecordSet> open(const db::Database& firm, const db::DeliveryKey& key,
                                               const QString& orderColumn = {});
};

// A consumed quantity or waste typed by hand is never negative.
bool consumptionQuantityAccepted(const QVariant& quantity);

} // namespace tarvix::deliveries
