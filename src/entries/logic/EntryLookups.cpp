/*
 * Builds the requests that fill an entry line from a chosen article, tariff code or exemption
 * invoice. The article and invoice requests carry their own SQL on the firm database, while the
 * tariff request carries a mode and a date instead. In each, the pairs tie a line column to a
 * position in the result row.
 */
#include "EntryLookups.h"

#include "EntryColumns.h"

namespace tarvix::entries {

using L = EntryLine::Column;

lookup::LookupRequest entryArticleLookup(const db::Dialect& dialect, const QString& kind, const QString& typed,
                                         bool narrowed)
{
    lookup::LookupRequest r;
    r.onFirmDatabase = true;
    // The pairs below count these fields from 0, so reordering them would put values into the
    // wrong cells.
    r.sql = QStringLiteral("SELECT Cod_MA_PF, Denumire_RO, UM, Cod_Vamal, Pret_Unitar, Grupa, Denumire_EN, "
                           "Greutate_Neta, Tara_Orig FROM MA_PF WHERE Grupa = ?");
    r.params = {kind};
    if (narrowed) {
        r.sql += QStringLiteral(" AND ") + lookup::codeEquals(dialect, QStringLiteral("Cod_MA_PF"));
        // The typed code follows the kind, in the order of the placeholders.
        r.params << typed;
    }
    r.sql += QStringLiteral(" ORDER BY Cod_MA_PF");
    // UM (position 2) fills both unit cells; Grupa (position 5) is not copied, since it equals the
    // kind.
    r.pairs = {{L::CodMaPf, 0},   {L::Denumire, 1},         {L::UmSupl, 2},      {L::CodVamal, 3},  {L::Um, 2},
               {L::NetUnitar, 7}, {L::PretUnitarValuta, 4}, {L::TaraOrigine, 8}, {L::DenumireEn, 6}};
    r.table = QStringLiteral("MA_PF");
    r.keyColumns = {QStringLiteral("Cod_MA_PF")};
    r.newRowValues = {{QStringLiteral("Grupa"), kind}};
    return r;
}

lookup::LookupRequest entryTariffLookup(const QDate& date)
{
    lookup::LookupRequest r;
    r.tariffMode = true;
    r.tariffDate = date;
    r.ignoreOrigin = true;
    r.originColumn = L::Preferinte;
    r.pairs = {{L::CodVamal, 0}};
    r.rateColumns = {L::ProcTaxe, L::ProcComision, L::ProcTva, L::ProcAltele, L::AsyAditional};
    return r;
}

lookup::LookupRequest exemptionInvoiceLookup(const db::Dialect& dialect, const QString& typed, bool narrowed)
{
    lookup::LookupRequest r;
    r.onFirmDatabase = true;
    r.sql = QStringLiteral("SELECT Numar_Factura, Data_Factura, Aut_Scutire, Moneda FROM Scutire_antet");
    if (narrowed) {
        r.sql += QStringLiteral(" WHERE ") + lookup::codeEquals(dialect, QStringLiteral("Numar_Factura"));
        r.params = {typed};
    }
    // When one number occurs on several dates, the newest invoice comes first.
    r.sql += QStringLiteral(" ORDER BY Numar_Factura, Data_Factura DESC");
    r.pairs = {{L::ScutireNumar, 0}, {L::ScutireData, 1}};
    return r;
}

} // namespace tarvix::entries
