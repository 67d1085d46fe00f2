#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"

namespace tarvix::deliveries {

// The documents made from a closed delivery: the import entry of a transfer to another
// suspensive regime, and the delivery of its waste. Each runs in the caller's transaction (the
// procedures' own) and refuses (db::DbError) a delivery that is not closed.

// Where a transferred delivery's goods enter: the destination warehouse and goods kind, the
// customs office and the transport document of the new entry.
struct RegimeTransfer {
    QString warehouse;
    QString goodsKind;
    QString customsOffice;
    QString transportDocument;
};

// Iesiri_TransfAltRegim. Rule: the closed delivery becomes an import entry with the delivery's
// number and date in the destination warehouse and goods kind, under the regime the delivery
// places the goods in (the first two digits of a four-digit regime, 5351 -> 53), with the
// delivery's declaration, currency and rate, its recipient as supplier; one line per delivery
// line (article, quantities in both units, value), whose whole quantity is stock. An entry
// already made by an earlier transfer of the delivery is made again, so that a transfer can be
// retried; one whose stock was consumed meanwhile is refused by the entry guards.
db::EntryKey transferToOtherRegime(const db::Database& firm, const db::DeliveryKey& key, const RegimeTransfer& to);

// Iesiri_verifica_Deseuri: the waste a closed delivery consumed (sum of its consumption rows'
// waste); 0 for an open delivery.
bool closedDeliveryHasWaste(const db::Database& firm, const db::DeliveryKey& key);

// The operation a waste delivery is made under: the kind's code, operation code and regime.
struct WasteOperation {
    QString kind;
    QString operation;
    QString regime;
};

// Iesiri_Deseuri_Noua. Rule: a new open delivery keyed by `newKey` (the closed delivery's
// warehouse and goods kind) under `operation`, as a customs operation that obtains no finished
// products, with the closed delivery's recipient, currency and rate; one line per material of
// the closed delivery's waste, its quantity the sum of that material's consumed waste, in the
// material's unit, without price; it names the closed delivery (Deseuri_Din_Numar,
// Deseuri_Din_Data), so that closing it takes nothing from the stock a second time (closeDelivery).
// Refused when the closed delivery has no waste or `newKey` exists.
void createWasteDelivery(const db::Database& firm, const db::DeliveryKey& closed, const db::DeliveryKey& newKey,
                       const WasteOperation& operation);

} // namespace tarvix::deliveries
