/*
 * Makes the export invoice line functions callable by procedure name with positional parameters.
 * Each handler turns its parameters into typed keys, calls one function with the firm's database
 * and hands back a result set. The two reading procedures return rows, the two writing ones an
 * empty set, and Fact_EXP_Return_Lista_DVOT answers through its third parameter.
 */
#include "InvoiceTakeOverProcedures.h"

#include "InvoiceDvotList.h"
#include "InvoiceLinesReport.h"
#include "InvoiceTakeOver.h"
#include "InvoiceValuation.h"

#include "database/DbError.h"
#include "database/procedures/ProcedureParameters.h"
#include "database/procedures/ProcedureRegistry.h"
#include "session/AppState.h"

namespace tarvix::invoices {

namespace {

// Parameters are indexed from 0, and the procedures that work on one invoice share this start:
// number at 0, date at 1. Their own parameters therefore begin at index 2.
db::ExportInvoiceKey procedureInvoice(db::ProcedureParameters& params)
{
    return {params.requiredText(0, u"numarul facturii"), params.date(1, u"data facturii")};
}

} // namespace

// The number beside each name matches the parameters its handler uses, output included, so a
// handler that gains a parameter needs that number raised too.
void registerInvoiceLineProcedures(db::ProcedureRegistry& registry)
{
    registry.add(QStringLiteral("Fact_Exp_Return_Iesiri"), 0,
                 [](const db::Database& firm, db::ProcedureParameters&) { return offeredDeliveries(firm); });
    registry.add(QStringLiteral("Fact_EXP_Generare_Continut"), 3,
                 [](const db::Database& firm, db::ProcedureParameters& params) {
                     const db::ExportInvoiceKey invoice = procedureInvoice(params);
                     QList<db::DeliveryKey> deliveries;
                     // The whole list is converted before anything is written, so one malformed
                     // entry refuses the call with the invoice untouched. An empty list passes and
                     // adds no lines, though the invoice must still exist.
                     for (const QVariant& item : params.value(2).toList()) {
                         const QVariantList key = item.toList();
                         if (key.size() != 4 || !key.at(1).toDate().isValid())
                             throw db::DbError(QStringLiteral("Fact_EXP_Generare_Continut: parametrul 3 este o lista "
                                                              "de iesiri (numar, data, magazie, fel marfa)."));
                         deliveries << db::DeliveryKey{key.at(0).toString(), key.at(1).toDate(), key.at(2).toString(),
                                                       key.at(3).toString()};
                     }
                     // The number of lines written is dropped; the caller gets an empty result
                     // set.
                     generateInvoiceLines(firm, invoice, deliveries);
                     return db::ResultSet();
                 });
    registry.add(QStringLiteral("Fact_Exp_Calcul_Valori"), 4,
                 [](const db::Database& firm, db::ProcedureParameters& params) {
                     const db::ExportInvoiceKey invoice = procedureInvoice(params);
                     // The decimals are no parameter of the procedure: they are read from the
                     // session at each call, so a changed setting applies to the next valuation.
                     valueInvoiceLines(firm, invoice, params.flag(2), params.requiredText(3, u"modul de calcul"),
                                       AppState::instance().CurrencyRoundingDecimals);
                     return db::ResultSet();
                 });
    registry.add(QStringLiteral("Fact_EXP_Return_Lista_DVOT"), 3,
                 [](const db::Database& firm, db::ProcedureParameters& params) {
                     const db::ExportInvoiceKey invoice = procedureInvoice(params);
                     // Index 2 is the output parameter; the list travels back there and not in the
                     // returned set.
                     params.set(2, invoiceDvotList(firm, invoice.Document_Numar, invoice.Document_Data));
                     return db::ResultSet();
                 });
    registry.add(QStringLiteral("Fact_EXP_Raport"), 2,
                 [](const db::Database& firm, db::ProcedureParameters& params) {
                     return invoicePrintRows(firm, procedureInvoice(params));
                 });
}

} // namespace tarvix::invoices
