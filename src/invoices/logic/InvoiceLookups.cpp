/*
 * Describes the article lookup as a query plus a mapping of its columns onto the cells of an
 * invoice line. The same query serves both uses, with a WHERE clause added only when narrowed.
 */
#include "InvoiceLookups.h"

#include "InvoiceLines.h"

namespace tarvix::invoices {

lookup::LookupRequest invoiceArticleLookup(const db::Dialect& dialect, const QString& typed, bool narrowed)
{
    using L = InvoiceLine;
    lookup::LookupRequest r;
    r.onFirmDatabase = true;
    r.sql = QStringLiteral("SELECT Cod_MA_PF, Denumire_RO, COALESCE(Denumire_EN, '') AS Denumire_EN, "
                           "COALESCE(UM, '') AS UM, COALESCE(Cod_Vamal, '') AS Cod_Vamal, "
                           "COALESCE(Pret_Unitar, 0) AS Pret_Unitar, COALESCE(Greutate_Neta, 0) AS Greutate_Neta "
                           "FROM MA_PF");
    if (narrowed) {
        r.sql += QStringLiteral(" WHERE ") + lookup::codeEquals(dialect, QStringLiteral("Cod_MA_PF"));
        r.params << typed;
    }
    r.sql += QStringLiteral(" ORDER BY Cod_MA_PF");
    // Each pair is a line column and a query column. The unit weight goes into Net while Brut is
    // left out: its absence tells followInvoiceLineEdit to multiply the weight by the quantity.
    r.pairs = {{L::CodMaPf, 0}, {L::Denumire, 1}, {L::Denumire1, 2}, {L::Um, 3},
               {L::CodVamal, 4}, {L::PretUnitar, 5}, {L::Net, 6}};
    return r;
}

} // namespace tarvix::invoices
