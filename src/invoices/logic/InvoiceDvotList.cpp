/*
 * Finds the declarations behind an invoice with one query and formats them in a loop. The result
 * is either empty or starts with its own line break, so a caller can append it without testing it
 * first.
 */
#include "InvoiceDvotList.h"

#include "database/DbValue.h"

namespace tarvix::invoices {

QString invoiceDvotList(const db::Database& firm, const QString& number, const QDate& date)
{
    // EXISTS only tests that some invoice line matches the consumption row, so several matching
    // lines add no duplicates; DISTINCT then merges consumption rows that name the same
    // declaration.
    const db::ResultSet rows = firm.query(
        QStringLiteral("SELECT DISTINCT c.Consum_DV_Numar, c.Consum_DV_Data FROM Iesiri_Consum c "
                       "WHERE c.Consum_DV_Numar IS NOT NULL AND EXISTS (SELECT 1 FROM Factura_Export_Continut f "
                       "WHERE f.Document_Numar = ? AND f.Document_Data = ? AND f.Iesire_Numar = c.Document_Numar "
                       "AND f.Iesire_Data = c.Document_Data AND f.Iesire_Cod_Magazie = c.Cod_Magazie_Sursa "
                       "AND f.Iesire_Cod_Intrare = c.Cod_Intrare_Sursa) "
                       "ORDER BY c.Consum_DV_Data, c.Consum_DV_Numar"),
        {number, date});
    QStringList declarations;
    for (int row = 0; row < rows.rowCount(); ++row) {
        // A declaration without a valid date is still listed, by its number alone: "417" instead
        // of "417 din 08.04.2024".
        const QDate declared = db::DbValue::toDate(rows.value(row, 1));
        declarations << (declared.isValid() ? QStringLiteral("%1 din %2").arg(rows.value(row, 0).toString(),
                                                                             declared.toString(QStringLiteral("dd.MM.yyyy")))
                                            : rows.value(row, 0).toString());
    }
    if (declarations.isEmpty())
        return {};
    return QStringLiteral("\r\nDVOT-uri: ") + declarations.join(QStringLiteral(", "));
}

} // namespace tarvix::invoices
