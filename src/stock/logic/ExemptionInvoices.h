#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"
#include "database/RecordSetOptions.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvix::stock {

// The register of the exemption invoices as its list shows it: the six header fields in their
// columns' order, the default order (newest invoice first, then by AUT_PAS) and the order a
// click on a column's heading gives.
struct ExemptionList {
    static QStringList fields();
    static QList<db::RecordSetSortKey> defaultOrder();
    // The list's rows in `order`, read-only.
    static db::RecordSetOptions options(const QList<db::RecordSetSortKey>& order);
};

// The list's order and what a click on a heading does to it: a column that is not part of the
// order goes in front of the default order (ascending); a click on a column that is part of it
// goes back to the default order, or does nothing while the default order is in force (so
// "Factura Data" and "Aut PAS", which the default order holds, never leave it).
struct ExemptionListOrder {
    QList<db::RecordSetSortKey> keys = ExemptionList::defaultOrder();
    bool defaultInForce = true;

    // True when the click changed the order (the list is read again).
    bool click(const QString& field);
};

// Whether the firm holds an exemption invoice of that number and date.
bool exemptionInvoiceExists(const db::Database& firm, const db::ExemptionInvoiceKey& key);

// Whether entry lines still carry the invoice (Scutire_Numar and Scutire_Data): goods were
// imported under it, and it may not be deleted.
bool exemptionInvoiceCarried(const db::Database& firm, const db::ExemptionInvoiceKey& key);

// Deletes an exemption invoice with its lines, in one transaction; refused (nothing deleted)
// while entry lines carry it. Throws DbError when the database refuses.
enum class ExemptionDeletion { Deleted, Carried };
ExemptionDeletion deleteExemptionInvoice(const db::Database& firm, const db::ExemptionInvoiceKey& key);

} // namespace tarvix::stock
