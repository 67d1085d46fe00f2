#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"
#include "database/DocumentList.h"
#include "database/RecordSet.h"

#include <memory>
#include <optional>

namespace tarvix::invoices {

// The export invoices as their list and header window keep them: the list's columns and
// orders, the header row of Factura_Export_Antet, and the commands that close and delete an
// invoice. Every key travels as db::ExportInvoiceKey, its values bound.

// The header's columns in table order (the window binds each control to one of them).
const QStringList& invoiceHeaderFields();

// The list's columns in their fixed order: 0 the number, 1 the date (the key), 13 Inchisa.
const QList<db::DocumentListColumn>& invoiceListColumns();
// The invoice order (newest invoice first) and the declaration order (newest declaration first).
QList<db::RecordSetSortKey> invoiceDocumentOrder();
QList<db::RecordSetSortKey> invoiceDeclarationOrder();
// The list's record set in that order (read-only).
db::RecordSetOptions invoiceListOptions(const QList<db::RecordSetSortKey>& order);
// The invoice of the list's row; nullopt off any row or for a row without a number.
std::optional<db::ExportInvoiceKey> invoiceKeyAt(const db::RecordSet& list, int row);

// The header row of one invoice, every column; without a key (a new invoice) no row. Writable
// sets write back by the key, a changed key taking the lines along. Throws DbError.
std::unique_ptr<db::RecordSet> openInvoiceHeader(const db::Database& firm,
                                                 const std::optional<db::ExportInvoiceKey>& key, bool writable);
// Adds the new invoice's row: to be paid, open, sold by the current firm.
void startNewInvoice(db::RecordSet& header, const QString& firmFiscalCode);
// Stores the header's current row (inserted the first time, updated after). Throws DbError
// when the database refuses it; the row stays as the user left it.
void storeInvoiceHeader(db::RecordSet& header);
// The key of the header's current row, as its values stand.
db::ExportInvoiceKey currentInvoiceKey(const db::RecordSet& header);

// What became of a close or a delete asked for one invoice.
enum class InvoiceChange {
    Done,
    Closed,  // the invoice is closed: nothing changes
    Missing, // no invoice has that key (any more)
};

// Whether the invoice is closed, read now from the database; nullopt when it does not exist.
std::optional<bool> invoiceClosed(const db::Database& firm, const db::ExportInvoiceKey& key);
// Closes an open invoice (Inchisa 1). The state is read in the same transaction.
InvoiceChange closeInvoice(const db::Database& firm, const db::ExportInvoiceKey& key);
// Deletes an open invoice; its lines go with it. The state is read in the same transaction.
InvoiceChange deleteInvoice(const db::Database& firm, const db::ExportInvoiceKey& key);

} // namespace tarvix::invoices
