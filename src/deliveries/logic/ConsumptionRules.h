#pragma once

#include "core/Decimal.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tarvix::deliveries {

// The quantity rules of consumption and delivery closing. Each is one function with its rule;
// docs/rules.md ("Deliveries: need, stock and closing") works an example of each, which the
// tests use. Quantities have 6 decimals; rounding is half to even.

// One take of a closing from one stock row: q, and how it splits into the part incorporated in
// the product and the waste.
struct ClosingTake {
    Decimal quantity;
    Decimal net;
    Decimal waste;
};

// The quantity a closing takes from one stock row for the need still open, `open` (t), when the
// row has `remaining` (r) left: t when t <= r (the need is covered), else the whole row, r, or
// for a material consumed in whole units the whole units of it. Rounded to 6 decimals; the
// whole row is cut to them, so that the take is never more than the row holds.
Decimal closingTakeQuantity(const Decimal& open, const Decimal& remaining, bool wholeUnits);

// How a take q splits: net = q x C / (C + W) rounded to 6 decimals, C and W the need row's net
// and waste quantities; waste = q - net. C + W must not be 0 (std::domain_error).
ClosingTake splitClosingTake(const Decimal& quantity, const Decimal& net, const Decimal& waste);

// The need of one product line for one material of its technological sheet.
struct MaterialNeed {
    Decimal net;     // Necesar_Cantitate
    Decimal waste;   // Necesar_Cantitate_Rebuturi
    Decimal perUnit; // Necesar_Pe_Unitar: net per unit of product
};

// The need of a product line of `products` units for a sheet line of `included` per
// `sheetUnits` units at the yield rate `rate` (per cent; 100 is no waste):
// - the line quantity for the product line is G = included / sheetUnits x products;
// - a sheet of net quantities (grossSheet false): net C = G; waste E = (100 - R) / R x C;
//   a sheet of gross quantities: net C = G x R / 100; waste E = G - C;
// - a delivery that obtains no waste (obtainsWaste false): waste 0 (a whole-unit material then
//   has its net rounded to whole units);
// - a whole-unit material with waste: the waste brings C + E up or down to whole units:
//   W = round(C + E, 0) - C, or up to the next whole unit where that rounding falls below C
//   (a waste is never negative);
// - per unit = C / products (28 digits).
// C and E are rounded to 6 decimals. sheetUnits, rate and products must be above 0
// (std::domain_error).
MaterialNeed sheetMaterialNeed(const Decimal& products, const Decimal& included, const Decimal& sheetUnits,
                               const Decimal& rate, bool grossSheet, bool wholeUnits, bool obtainsWaste);

// The quantity of a technological sheet line in its material's base unit, the unit of the
// stock (Magazie_Continut.Cantitate) and of the need: the sheet's quantity in its own unit times
// the base units one such unit is worth (UM_MA_PF.Raport of the material and the sheet's unit;
// 1 when the sheet is in the base unit). std::nullopt when the sheet's unit is not the base unit
// and the material has no factor for it: such a need cannot be worked out.
std::optional<Decimal> sheetQuantityInBaseUnit(const Decimal& included, bool sheetInBaseUnit,
                                               const std::optional<Decimal>& baseUnitsPerSheetUnit);

// Which import stock a delivery's customs procedure may take, by the entries' regime. A
// procedure code is four digits: the regime requested, then the previous one (3151: re-export
// after active processing, 51). The delivery takes the stock of entries whose regime begins
// with the previous regime: 5100, the entries' form of the code list, and a stored "51" alike.
// A code ending in 00 has no previous regime: its goods were under no suspensive procedure, so
// it takes only stock outside any suspensive operation (the entry's OP_SUSPENSIVA 0), whatever
// the entry's regime. Any other non-empty text is the previous regime itself; none sets no
// condition.
struct StockRegime {
    enum class Kind { Any, BeginsWith, OutsideSuspensive };
    Kind kind = Kind::Any;
    QString prefix; // the previous regime, for BeginsWith

    // The regimes an entry can carry that begin with the previous regime, out of the codes of
    // the regime list: the previous regime itself (a stored two-digit form) first, then each
    // code that begins with it (51: "51", "5100").
    QStringList regimesOf(const QStringList& codeList) const;
};
StockRegime stockRegimeOf(const QString& procedure);

} // namespace tarvix::deliveries
