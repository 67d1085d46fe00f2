/*
 * Makes the consumption functions callable by procedure name: each registration gives a name, a
 * parameter count and a lambda that turns positional parameters into a typed call. The count
 * includes output parameters, so a check with a four-part key and one answer has 5. Answers go
 * back through p.set or as the returned rows, and a procedure with no rows to give returns an
 * empty ResultSet. The rules themselves stay in the functions called, so the positions used here
 * are the contract with callers.
 */
#include "ConsumptionProcedures.h"

#include "ClosedDeliveryDocuments.h"
#include "ConsumptionPreparation.h"
#include "ConsumptionReports.h"
#include "DeliveryProcedures.h"
#include "TechSheets.h"

#include "database/procedures/ProcedureParameters.h"
#include "database/procedures/ProcedureRegistry.h"

namespace tarvix::deliveries {

using db::Database;
using db::DeliveryKey;
using db::ResultSet;

namespace {

// Parameters `first`..`first + 3`: a delivery's key, its date required.
DeliveryKey keyParameter(const db::ProcedureParameters& params, int first = 0)
{
    return {params.text(first), params.date(first + 1, u"data documentului"), params.text(first + 2),
            params.text(first + 3)};
}

// One row with a single column, the form in which writeFilter hands back its count.
ResultSet countRow(int count)
{
    ResultSet rows(QStringList{QStringLiteral("Numar_Inregistrari")});
    rows.appendRow({count});
    return rows;
}

} // namespace

void registerConsumptionProcedures(db::ProcedureRegistry& registry)
{
    registry.add(consumption::checkFilter, 5, [](const Database& db, db::ProcedureParameters& p) {
        p.set(4, hasConsumptionFilter(db, keyParameter(p)));
        return ResultSet();
    });
    // Has the same parameters as the domestic variant below; only the last argument, fixed here
    // and not taken from the caller, differs.
    registry.add(consumption::implicitFilter, 6, [](const Database& db, db::ProcedureParameters& p) {
        writeImplicitFilter(db, keyParameter(p), p.flag(4), p.text(5), false);
        return ResultSet();
    });
    registry.add(consumption::implicitFilterDomestic, 6, [](const Database& db, db::ProcedureParameters& p) {
        writeImplicitFilter(db, keyParameter(p), p.flag(4), p.text(5), true);
        return ResultSet();
    });
    // Gives two results: the condition's text in parameter 5 and the number of admitted stock rows
    // as the returned row. Parameter 4 is the domestic goods flag.
    registry.add(consumption::writeFilter, 6, [](const Database& db, db::ProcedureParameters& p) {
        const WrittenFilter written = writeConsumptionFilter(db, keyParameter(p), p.flag(4));
        p.set(5, written.text);
        return countRow(written.admittedRows);
    });
    registry.add(consumption::checkNeed, 5, [](const Database& db, db::ProcedureParameters& p) {
        p.set(4, hasMaterialNeed(db, keyParameter(p)));
        return ResultSet();
    });
    // The number of rows written is dropped; a caller can learn of lines left out through
    // checkProductsWithoutNeed.
    registry.add(consumption::needForProducts, 4, [](const Database& db, db::ProcedureParameters& p) {
        generateProductNeed(db, keyParameter(p));
        return ResultSet();
    });
    registry.add(consumption::needForReturns, 4, [](const Database& db, db::ProcedureParameters& p) {
        generateReturnNeed(db, keyParameter(p));
        return ResultSet();
    });
    // The answer is true when at least one product line has no need row, so true means that
    // something is lacking.
    registry.add(consumption::checkProductsWithoutNeed, 5, [](const Database& db, db::ProcedureParameters& p) {
        p.set(4, !productsWithoutNeed(db, keyParameter(p)).isEmpty());
        return ResultSet();
    });
    registry.add(consumption::productsWithoutNeed, 4, [](const Database& db, db::ProcedureParameters& p) {
        return deliveries::productsWithoutNeed(db, keyParameter(p));
    });
    registry.add(consumption::availableStock, 5, [](const Database& db, db::ProcedureParameters& p) {
        return needAgainstStock(db, keyParameter(p), p.text(4));
    });
    // Parameters 4 to 7 are passed on as one group, in the order given.
    registry.add(consumption::transferToRegime, 8, [](const Database& db, db::ProcedureParameters& p) {
        transferToOtherRegime(db, keyParameter(p), {p.text(4), p.text(5), p.text(6), p.text(7)});
        return ResultSet();
    });
    // The answer is set as the number 1 or 0, unlike the other checks here, which set a bool.
    registry.add(consumption::checkWaste, 5, [](const Database& db, db::ProcedureParameters& p) {
        p.set(4, closedDeliveryHasWaste(db, keyParameter(p)) ? 1 : 0);
        return ResultSet();
    });
    registry.add(consumption::checkDeliveryExists, 5, [](const Database& db, db::ProcedureParameters& p) {
        p.set(4, deliverySaved(db, keyParameter(p)));
        return ResultSet();
    });
    // The closed delivery's key stands at 5 to 8, not at the front. The new delivery takes its
    // number and date from 0 and 1 and its other two key parts from the closed one, so both share
    // the same source warehouse and entry code. Parameters 2 to 4 are passed on as a group.
    registry.add(consumption::newWasteDelivery, 9, [](const Database& db, db::ProcedureParameters& p) {
        const DeliveryKey closed = keyParameter(p, 5);
        const DeliveryKey created{p.text(0), p.date(1, u"data documentului"), closed.Cod_Magazie_Sursa,
                                  closed.Cod_Intrare_Sursa};
        createWasteDelivery(db, closed, created, {p.text(2), p.text(3), p.text(4)});
        return ResultSet();
    });
    // The two sheet lists take no parameters, as they cover the whole database and not one
    // delivery.
    registry.add(consumption::productsWithoutSheet, 0,
                 [](const Database& db, db::ProcedureParameters&) { return deliveries::productsWithoutSheet(db); });
    registry.add(consumption::productsWithSheet, 0,
                 [](const Database& db, db::ProcedureParameters&) { return deliveries::productsWithSheet(db); });
    // Parameter 0 alone makes up the sheet's key.
    registry.add(consumption::deleteSheet, 1, [](const Database& db, db::ProcedureParameters& p) {
        deliveries::deleteSheet(db, db::TechSheetKey{p.text(0)});
        return ResultSet();
    });
}

} // namespace tarvix::deliveries
