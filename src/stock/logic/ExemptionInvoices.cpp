/*
 * Reads, orders and deletes exemption invoices, whose headers are in Scutire_antet and lines in
 * Scutire_continut. ExemptionListOrder keeps the sort keys that ExemptionList::options puts into
 * the list's query. Deletion depends on exemptionInvoiceCarried, which looks for the invoice among
 * the entry lines.
 */
#include "ExemptionInvoices.h"

#include "database/TransactionGuard.h"

namespace tarvix::stock {

QStringList ExemptionList::fields()
{
    return {QStringLiteral("Numar_Factura"), QStringLiteral("Data_Factura"), QStringLiteral("Aut_Scutire"),
            QStringLiteral("Valabila"),      QStringLiteral("AUT_PAS"),      QStringLiteral("Moneda")};
}

QList<db::RecordSetSortKey> ExemptionList::defaultOrder()
{
    // The flag means descending: true puts the newest date first.
    return {{QStringLiteral("Data_Factura"), true}, {QStringLiteral("AUT_PAS"), false}};
}

db::RecordSetOptions ExemptionList::options(const QList<db::RecordSetSortKey>& order)
{
    db::RecordSetOptions options;
    options.sql = QStringLiteral("SELECT %1 FROM Scutire_antet").arg(fields().join(QStringLiteral(", ")));
    options.keyColumns = {QStringLiteral("Numar_Factura"), QStringLiteral("Data_Factura")};
    options.orderBy = order;
    return options;
}

bool ExemptionListOrder::click(const QString& field)
{
    const bool inOrder = std::any_of(keys.cbegin(), keys.cend(), [&](const db::RecordSetSortKey& key) {
        return key.column.compare(field, Qt::CaseInsensitive) == 0;
    });
    if (!inOrder) {
        // The clicked column replaces an earlier one instead of adding to it. Clicking Valabila
        // and then Moneda gives Moneda, Data_Factura, AUT_PAS; a second click on Moneda finds it
        // in the order and restores the default.
        keys = QList<db::RecordSetSortKey>{{field, false}} + ExemptionList::defaultOrder();
        defaultInForce = false;
        return true;
    }
    if (defaultInForce)
        return false;
    keys = ExemptionList::defaultOrder();
    defaultInForce = true;
    return true;
}

bool exemptionInvoiceExists(const db::Database& firm, const db::ExemptionInvoiceKey& key)
{
    const db::SqlCondition where = key.condition();
    return firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Scutire_antet") + where.where(), where.params).toLongLong()
        > 0;
}

bool exemptionInvoiceCarried(const db::Database& firm, const db::ExemptionInvoiceKey& key)
{
    return firm
        .scalar(QStringLiteral("SELECT COUNT(*) FROM Magazie_Continut WHERE Scutire_Numar = ? AND Scutire_Data = ?"),
                {key.Numar_Factura, key.Data_Factura})
        .toLongLong()
        > 0;
}

ExemptionDeletion deleteExemptionInvoice(const db::Database& firm, const db::ExemptionInvoiceKey& key)
{
    db::TransactionGuard transaction(firm);
    // The check comes inside the transaction and before the first DELETE, so this early return
    // leaves the invoice whole.
    if (exemptionInvoiceCarried(firm, key))
        return ExemptionDeletion::Carried;
    // One condition serves both tables, so both must name the key columns alike.
    const db::SqlCondition where = key.condition();
    // The lines go first; the tables also cascade, this keeps the order plain.
    firm.exec(QStringLiteral("DELETE FROM Scutire_continut") + where.where(), where.params);
    firm.exec(QStringLiteral("DELETE FROM Scutire_antet") + where.where(), where.params);
    transaction.commit();
    return ExemptionDeletion::Deleted;
}

} // namespace tarvix::stock
