#include "WasteDelivery.h"

#include "ClosingConsoleSteps.h"

#include "ClosedDeliveryDocuments.h"
#include "DeliveryProcedures.h"

#include "database/TransactionGuard.h"

namespace tarvix::deliveries {

db::ResultSet wasteOperationKinds(const db::Database& common)
{
    return common.query(QStringLiteral("SELECT COD_INTERN, Operatiune, Regim, DESCRIERE FROM FEL_INTRARI_ANTET "
                                       "WHERE OP_VAMALA = 1 ORDER BY COD_INTERN"));
}

bool deliveryHasWaste(const db::Database& firm, const db::DeliveryKey& key)
{
    return closedDeliveryHasWaste(firm, key);
}

bool deliveryExists(const db::Database& firm, const db::DeliveryKey& key)
{
    return deliverySaved(firm, key);
}

void makeWasteDelivery(const db::Database& firm, const db::DeliveryKey& newKey, const WasteOperationKind& kind,
                       const db::DeliveryKey& closed)
{
    // The waste delivery takes the closed one's warehouse and goods kind.
    const db::DeliveryKey created{newKey.Document_Numar, newKey.Document_Data, closed.Cod_Magazie_Sursa,
                                  closed.Cod_Intrare_Sursa};
    db::TransactionGuard transaction(firm);
    createWasteDelivery(firm, closed, created, {kind.code, kind.operation, kind.regime});
    transaction.commit();
}

QString wasteDeliveryNumber(const QString& closedNumber)
{
    return QStringLiteral("Deseu_") + closedNumber;
}

} // namespace tarvix::deliveries
