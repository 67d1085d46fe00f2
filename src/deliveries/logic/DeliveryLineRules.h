#pragma once

#include "core/Decimal.h"

#include <QVariant>
#include <QVector>
#include <optional>

namespace tarvix::deliveries {

// The quantities and values of a delivery line (docs/rules.md, "Deliveries: lines, units and
// labour prices"). Missing values are std::nullopt; every result keeps the columns' 6 decimals,
// rounded half away from zero.

// Decimals the line's quantities, prices and values are kept to.
constexpr int kDeliveryLineDecimals = 6;

// Base quantity: Cantitate = Raport x Cantitate_Supl; a missing ratio counts as 1, a missing
// quantity as 0.
Decimal deliveryBaseQuantity(const std::optional<Decimal>& ratio, const std::optional<Decimal>& quantityInUnit);

// Line value: Valoare_Valuta = Pret_unitar x Cantitate; a missing price or quantity counts as 0.
Decimal deliveryLineValue(const std::optional<Decimal>& unitPrice, const std::optional<Decimal>& baseQuantity);

// Unit price from a typed value: Pret_unitar = Valoare_Valuta / (Raport x Cantitate_Supl);
// nothing when the base quantity is 0 or missing (the price stays as it was).
std::optional<Decimal> deliveryUnitPriceFromValue(const Decimal& value, const std::optional<Decimal>& ratio,
                                                  const std::optional<Decimal>& quantityInUnit);

// Labour price on a new article: a line that has a price (not 0) keeps it; otherwise it takes
// the labour price (none counts as 0). Returns the price the line ends with.
Decimal deliveryPriceAfterArticle(const std::optional<Decimal>& currentPrice, const std::optional<Decimal>& labour);

// One delivery line as its rules see it: read from the line's cells once (by DeliveryLine
// position; a missing number is std::nullopt), changed by followLineEdit, and written back once.
struct DeliveryLineValues {
    QVariant country;                      // Tara_Origine
    std::optional<Decimal> ratio;          // Raport
    std::optional<Decimal> quantityInUnit; // Cantitate_Supl
    std::optional<Decimal> baseQuantity;   // Cantitate
    std::optional<Decimal> unitPrice;      // Pret_unitar
    std::optional<Decimal> value;          // Valoare_Valuta

    static DeliveryLineValues read(const QVector<QVariant>& cells);
    // Writes into `cells` the values that differ from `before` (what read() gave).
    void writeChanges(QVector<QVariant>& cells, const DeliveryLineValues& before) const;
};

// What follows the edit of one column of a line: after a position, the country "RO" when it
// has none; after a typed quantity, the base quantity and the value; after a price, the value;
// after a value, the price (a line with a base quantity of 0 keeps it); after a new article,
// the article's labour price (`labour`, none counts as 0) on a line without a price, and then
// the value when the base quantity is not 0. Other columns change nothing.
void followLineEdit(DeliveryLineValues& line, int column, const std::optional<Decimal>& labour = std::nullopt);

} // namespace tarvix::deliveries
