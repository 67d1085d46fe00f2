#pragma once

#include "core/Decimal.h"
#include "database/DocumentKeys.h"
#include "database/RecordSet.h"
#include "session/EditorMode.h"

#include <memory>
#include <optional>

namespace tarvix::deliveries {

// The record sets of one delivery as its editor holds them: the header row of Iesiri_Antet that
// the key names (none for a new delivery) and, following it, its lines of Iesiri_Continut in
// Pozitia order. In view mode both are read-only; otherwise both write back by their keys, a new
// line taking the header's four key values, and a re-keyed header takes its lines along (the
// table cascades). Every value of the key travels as a bound parameter.
struct DeliveryRecords {
    std::unique_ptr<db::RecordSet> header;
    std::unique_ptr<db::RecordSet> lines;

    // Throws DbError when either set cannot be read.
    static DeliveryRecords open(const db::Database& firm, const db::DeliveryKey& key, EditorMode mode);

    // The key of the header's current row as stored; nothing when the header has no stored row.
    static std::optional<db::DeliveryKey> storedKey(const db::RecordSet& header);
    // The key the header's current row holds now, typed values included.
    static db::DeliveryKey currentKey(const db::RecordSet& header);

    // The footers' sums: quantity in the chosen units and currency value (0 without lines).
    struct Totals {
        Decimal quantity, value;
    };
    Totals totals() const;
};

// The flags a new delivery starts with: a customs operation yielding finished products and
// waste, with payment, consuming the suspensive stock; no regime transfer, no own goods.
QList<std::pair<int, int>> newDeliveryFlags();

} // namespace tarvix::deliveries
