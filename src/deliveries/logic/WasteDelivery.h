#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"

namespace tarvix::deliveries {

// The operation kind of the new delivery that a closed delivery's waste becomes.
struct WasteOperationKind {
    QString code;      // COD_INTERN
    QString operation; // Operatiune
    QString regime;    // Regim
};

// The operation kinds a waste delivery may take: the customs operations of FEL_INTRARI_ANTET
// (COD_INTERN, Operatiune, Regim, DESCRIERE), by code.
db::ResultSet wasteOperationKinds(const db::Database& common);
// Whether a closed delivery has waste to become a new delivery (Iesiri_verifica_Deseuri).
bool deliveryHasWaste(const db::Database& firm, const db::DeliveryKey& key);
// Whether a delivery under this key exists (Iesiri_Verifica_Existenta_Antet).
bool deliveryExists(const db::Database& firm, const db::DeliveryKey& key);
// The new delivery `newKey` (the closed one's warehouse and goods kind) made of the waste of
// `closed` (Iesiri_Deseuri_Noua). Throws DbError.
void makeWasteDelivery(const db::Database& firm, const db::DeliveryKey& newKey, const WasteOperationKind& kind,
                       const db::DeliveryKey& closed);
// The number a waste delivery is offered: "Deseu_" and the closed delivery's number.
QString wasteDeliveryNumber(const QString& closedNumber);

} // namespace tarvix::deliveries
