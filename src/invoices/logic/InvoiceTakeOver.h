#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"
#include "database/ResultSet.h"

#include <QList>
#include <QString>
#include <optional>

namespace tarvix::invoices {

// Fact_Exp_Return_Iesiri: the deliveries whose lines an export invoice can take over, one row
// each: Document_Numar, Document_Data, Cod_Magazie_Sursa, Cod_Intrare_Sursa (the delivery's
// key), Se_Va_Prelua (the tick, false for every row) and Pe_Factura. Offered are the closed
// deliveries (Validat non-zero) that have lines, by date, number, warehouse and goods kind. A
// delivery whose lines already stand on another invoice is offered too, unticked, and
// Pe_Factura names those invoices ("F-7 din 05.01.2025", several joined by ", "); the invoice
// `current`, when given, is not named there (its lines are replaced by a take-over).
db::ResultSet offeredDeliveries(const db::Database& firm,
                                const std::optional<db::ExportInvoiceKey>& current = std::nullopt);

// Fact_EXP_Generare_Continut: one invoice line per line of each delivery given, the deliveries
// in the order given and each one's lines by position, numbered on after the invoice's last
// position (from 1 on an invoice without lines). A line takes from the delivery line its
// article, order, country of origin, preference (Exista_Preferinte 1 when it has one), base
// quantity and the delivery line it came from (Iesire_*); from the article (MA_PF) its names,
// unit and customs code (the delivery line's own where the article has none), its unit price
// and, times the quantity, its value and net weight (gross = net), 6 decimals. Refuses an
// invoice that is not stored and a delivery that is not closed. Returns the lines written.
int generateInvoiceLines(const db::Database& firm, const db::ExportInvoiceKey& invoice,
                         const QList<db::DeliveryKey>& deliveries);

// The mode code of an entry of the modes list: the text before its first hyphen without the
// blanks around it; "1" for an entry without a hyphen or with only blanks before it.
QString modeCodeOfEntry(const QString& entry);

// The number of lines the invoice has.
int invoiceLineCount(const db::Database& firm, const db::ExportInvoiceKey& invoice);

// What the take-over window hands the database on "OK - Preluare Date".
struct TakeOverChoice {
    db::ExportInvoiceKey invoice;
    QList<db::DeliveryKey> deliveries; // the ticked ones, in list order
    bool withWaste = true;             // "Valoare Materiale cu deseuri incluse"
    QString modeCode;                  // modeCodeOfEntry of the chosen mode
    bool replaceLines = false;         // the user agreed to delete the invoice's lines
    int currencyDecimals = 2;
};

// The take-over as one transaction: the invoice's lines deleted (when replaceLines), the
// deliveries' lines generated and valued. Any failure (an unknown mode, a missing rate, a
// refused write) throws and leaves the invoice's lines as they were. Returns the number of
// lines the invoice has afterwards.
int takeOverDeliveries(const db::Database& firm, const TakeOverChoice& choice);

} // namespace tarvix::invoices
