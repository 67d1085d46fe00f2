#pragma once

#include "core/Decimal.h"
#include "database/DocumentRecords.h"
#include "session/EditorMode.h"

#include <optional>

namespace tarvix::deliveries {

// The record sets of one delivery as its editor holds them (db::DocumentRecords): the header
// row of Iesiri_Antet that the key names and its lines of Iesiri_Continut in Pozitia order,
// read-only in view mode. The editor never writes Validat (closing sets it).
struct DeliveryRecords : db::DocumentRecords<db::DeliveryKey> {
    static const db::DocumentTables& tables();
    // Throws DbError when either set cannot be read.
    static DeliveryRecords open(const db::Database& firm, const db::DeliveryKey& key, EditorMode mode);

    // The footers' sums: quantity in the chosen units and currency value (0 without lines).
    struct Totals {
        Decimal quantity, value;
    };
    static Totals totalsOf(const db::RecordSet* lines);
    Totals totals() const { return totalsOf(lines.get()); }
};

// The flags a new delivery starts with: a customs operation yielding finished products and
// waste, with payment, consuming the suspensive stock; no regime transfer, no own goods.
QList<std::pair<int, int>> newDeliveryFlags();

} // namespace tarvix::deliveries
