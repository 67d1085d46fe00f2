/*
 * Registers the anomaly checks under procedure names, as lambdas that unpack parameters and call
 * the typed functions. Errors those functions throw pass through to the caller.
 */
#include "AnomalyProcedures.h"

#include "AnomalyChecks.h"

#include "database/procedures/ProcedureRegistry.h"

#include <limits>

namespace tarvix::stock {

void registerAnomalyProcedures(db::ProcedureRegistry& registry)
{
    registry.add(QStringLiteral("Verificare_Scurta_Diferente"), 1, [](const db::Database& firm, QVariantList& params) {
        const int found = quickAnomalyCheck(firm, params.at(0).toInt());
        // The first parameter is limit and result in one, so it is read before this overwrites it.
        // A count of 40000 comes back as 32767 instead of wrapping negative.
        params[0] = qint16(qMin(found, int(std::numeric_limits<qint16>::max())));
        return db::ResultSet();
    });
    registry.add(QStringLiteral("ReparaDateDiferenteConsum"), 0, [](const db::Database& firm, QVariantList&) {
        repairConsumptionDifferences(firm);
        return db::ResultSet();
    });
    registry.add(QStringLiteral("ReparaDateDifUM"), 0, [](const db::Database& firm, QVariantList&) {
        repairUnitDifferences(firm);
        return db::ResultSet();
    });
}

} // namespace tarvix::stock
