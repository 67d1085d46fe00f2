#pragma once

#include "core/DecimalFwd.h"
#include "database/RecordSet.h"

#include <QDate>
#include <QString>
#include <memory>
#include <optional>

namespace tarvix::deliveries {

// The technological sheet of one finished product as its editor holds it: the header row of
// Fisa_PF_Antet (none for a product without a sheet) and, following it, the sheet's materials of
// Fisa_PF_Continut. Both write back by their keys; a new line takes the header's product. The
// product code travels as a bound parameter.
struct TechSheetRecords {
    // Positions of the header's and the lines' fields, in the order the editor reads them.
    enum Header { CodPf, DataIntocmirii, NrUnitatiPeFisa, Versiunea, CheltuieliEstimate, Moneda, ConsumBrut };
    enum Line { LineCodPf, CodMa, DenumireMa, CantitateInclusa, UmMa, Rata, ConsumUnitar, LineCount };

    std::unique_ptr<db::RecordSet> header;
    std::unique_ptr<db::RecordSet> lines;

    static QStringList headerFields();
    static QStringList lineFields();

    // Throws DbError when either set cannot be read.
    static TechSheetRecords open(const db::Database& firm, const QString& productCode);
    // Appends a new, unsaved header with the defaults of a new sheet: drawn up `today`, for one
    // unit, net quantities.
    void addNewSheet(const QDate& today) const;

    // The finished products without a sheet (a new sheet's product list), and the products that
    // have one with their names (the selection's list); both by the sheet procedures.
    static db::ResultSet productsWithoutSheet(const db::Database& firm);
    static db::ResultSet productsWithSheet(const db::Database& firm);
    // The product of the stored sheet of `productCode` (Cod_PF), the one row of an existing
    // sheet's product list; no row when there is no such sheet.
    static db::ResultSet sheetProduct(const db::Database& firm, const QString& productCode);
    static void deleteSheet(const db::Database& firm, const QString& productCode);
};

// A sheet's number of units divides the line quantities into the need per unit: it must be above
// 0. Nothing (no number yet) passes; the database asks for what it requires.
bool techSheetUnitsAccepted(const std::optional<Decimal>& units);
// A material's quantity is never negative; its yield rate is a divisor of the waste
// (E = (100 - R) / R x C) and lies above 0 and at most 100.
bool techSheetQuantityAccepted(const std::optional<Decimal>& quantity);
bool techSheetRateAccepted(const std::optional<Decimal>& rate);

} // namespace tarvix::deliveries
