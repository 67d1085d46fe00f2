#pragma once

#include "core/Decimal.h"
#include "database/Database.h"
#include "database/DocumentKeys.h"

namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix::stock {

// What one exemption invoice line grants against what the exempt entry lines took from it.
//
// Rule: an entry line counts against an exemption line when it is marked exempt (Scutire not
// 0), carries that line's invoice (Scutire_Numar, Scutire_Data: the ExemptionInvoiceKey) and has
// the same tariff code. What is consumed is the sum of the quantities (Cantitate) and of the
// currency values (Valoare_Valuta) of every such entry line of the firm, whichever declaration
// it came in; a missing amount counts as 0. Left = granted - consumed (negative once exceeded);
// exceeded = consumed - granted when that is more than 0, else 0. A line is exceeded when its
// quantity or its value is.
struct ExemptionUse {
    Decimal grantedQuantity, grantedValue;
    Decimal consumedQuantity, consumedValue;

    Decimal leftQuantity() const { return grantedQuantity - consumedQuantity; }
    Decimal leftValue() const { return grantedValue - consumedValue; }
    Decimal exceededQuantity() const;
    Decimal exceededValue() const;
    bool exceeded() const;
};

// The exemption check of a declaration group (Verifica_Scutire_DV, Verifica_Scutire_Fara_DV):
// the exemption lines that the group's exempt entry lines draw on and whose grant is exceeded,
// one row each in invoice, date and position order, with the columns Numar_Factura,
// Data_Factura, Pozitia, Descriere, UM, Cod_Vamal, Cantitate_Initiala, Valoare_Initiala,
// Cantitate_Consumata, Valoare_Consumata, Cantitate_Depasita, Valoare_Depasita. A group with a
// declaration number is the declaration: its customs office, number and date; without one, the
// six parts of the group (DvGroupKey::condition). No row: nothing is exceeded.
db::ResultSet exceededExemptionLines(const db::Database& firm, const db::DvGroupKey& group);

// The balance of one invoice (report 10006, REP_Scutire_Sold): per line in position order
// Numar_Factura, Data_Factura, Pozitia, Cod_Vamal, Descriere, UM, Cantitate_Initiala,
// Cantitate_Consumata, Cantitate_Ramasa, Valoare_Initiala, Valoare_Consumata, Valoare_Ramasa.
db::ResultSet exemptionBalance(const db::Database& firm, const db::ExemptionInvoiceKey& key);

// Verifica_Scutire_DV (Cod_Vama, DV_Numar, DV_Data), Verifica_Scutire_Fara_DV (Cod_Vama,
// Cod_Furnizor, Fel_Import, DV_Data, Moneda, Doc_Transport) and REP_Scutire_Sold (Numar_Factura,
// Data_Factura), each over its typed function. Registering twice changes nothing.
void registerExemptionProcedures(db::ProcedureRegistry& registry);

} // namespace tarvix::stock
