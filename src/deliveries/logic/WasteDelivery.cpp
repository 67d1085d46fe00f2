#include "WasteDelivery.h"

#include "ClosingConsoleSteps.h"

#include "ConsumptionProcedures.h"

#include "database/procedures/ProcedureRegistry.h"

namespace tarvix::deliveries {

namespace {

bool keyProcedureFlag(const db::Database& firm, const QString& procedure, const db::DeliveryKey& key)
{
    const db::ProcedureResult result = db::ProcedureRegistry::instance().call(
        firm, procedure,
        {key.Document_Numar, key.Document_Data, key.Cod_Magazie_Sursa, key.Cod_Intrare_Sursa, QVariant()});
    return procedureFlag(result.params.value(4));
}

} // namespace

bool deliveryHasWaste(const db::Database& firm, const db::DeliveryKey& key)
{
    return keyProcedureFlag(firm, consumption::checkWaste, key);
}

bool deliveryExists(const db::Database& firm, const db::DeliveryKey& key)
{
    return keyProcedureFlag(firm, consumption::checkDeliveryExists, key);
}

void makeWasteDelivery(const db::Database& firm, const db::DeliveryKey& newKey, const WasteOperationKind& kind,
                       const db::DeliveryKey& closed)
{
    db::ProcedureRegistry::instance().call(firm, consumption::newWasteDelivery,
                                           {newKey.Document_Numar, newKey.Document_Data, kind.code, kind.operation,
                                            kind.regime, closed.Document_Numar, closed.Document_Data,
                                            closed.Cod_Magazie_Sursa, closed.Cod_Intrare_Sursa});
}

QString wasteDeliveryNumber(const QString& closedNumber)
{
    return QStringLiteral("Deseu_") + closedNumber;
}

} // namespace tarvix::deliveries
