/*
 * Names the two tables and the columns behind an exemption invoice and opens its record sets
 * through db::DocumentRecords. open() hands the shared table description and the key to openAs();
 * totalValue() later adds up the currency column of the line set it is given.
 */
#include "ExemptionRecords.h"
#include "core/Decimal.h"

namespace tarvix::stock {

QStringList ExemptionHeader::fields()
{
    return {QStringLiteral("Numar_Factura"), QStringLiteral("Data_Factura"), QStringLiteral("Aut_Scutire"),
            QStringLiteral("Valabila"),      QStringLiteral("AUT_PAS"),      QStringLiteral("Moneda"),
            QStringLiteral("Observatii")};
}

// Each name stands at the position of its Column enumerator: totalValue() passes ValoareValuta, 7,
// to sum(), so moving a name here alone would change the column that is summed.
QStringList ExemptionLine::fields()
{
    return {QStringLiteral("Numar_Factura"), QStringLiteral("Data_Factura"), QStringLiteral("Pozitia"),
            QStringLiteral("Cod_Vamal"),     QStringLiteral("Descriere"),    QStringLiteral("Cantitate"),
            QStringLiteral("UM"),            QStringLiteral("Valoare_Valuta")};
}

const db::DocumentTables& ExemptionRecords::tables()
{
    static const db::DocumentTables kTables{QStringLiteral("Scutire_antet"),
                                            QStringLiteral("Scutire_continut"),
                                            ExemptionHeader::fields(),
                                            ExemptionLine::fields(),
                                            QStringLiteral("Pozitia"),
                                            {}};
    return kTables;
}

ExemptionRecords ExemptionRecords::open(const db::Database& firm, const db::ExemptionInvoiceKey& key, EditorMode mode)
{
    ExemptionRecords records;
    // Only View passes false, which keeps the sets read-only.
    records.openAs(firm, tables(), key, mode != EditorMode::View);
    return records;
}

Decimal ExemptionRecords::totalValue(const db::RecordSet* lines)
{
    return lines ? lines->sum(ExemptionLine::ValoareValuta) : Decimal();
}

} // namespace tarvix::stock
