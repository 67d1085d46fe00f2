#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"

namespace tarvix::deliveries {

// What became of a delete or a reopening asked for one delivery.
enum class DeliveryChange {
    Done,
    Closed,  // the delivery is closed: it is not deleted
    NotOpen, // the delivery is open: there is nothing to reopen
    Missing, // no delivery has that key (any more)
};

// Deletes one delivery; the database removes its lines with it and refuses (an integrity
// violation, DbError) when goods were consumed for it. The closed state is read afresh inside
// the same transaction, so a delivery closed since the list was read is not deleted.
DeliveryChange deleteDelivery(const db::Database& firm, const db::DeliveryKey& key);

// Reopens a closed delivery: Validat 0 and no consumption filter condition; with
// `deleteNeed` its material need rows go too. One transaction: on failure nothing changes.
// The consumption rows stay (they are not given back to the stock).
DeliveryChange reopenDelivery(const db::Database& firm, const db::DeliveryKey& key, bool deleteNeed);

} // namespace tarvix::deliveries
