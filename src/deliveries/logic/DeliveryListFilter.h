#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"

#include <QList>
#include <optional>

namespace tarvix::deliveries {

// The kind of goods a delivery consumes (Cod_Intrare_Sursa) as the selection offers it:
// materials (MA), finished products (PF) or every other code.
enum class ConsumedGoods { Materials, FinishedProducts, Others };

// Which deliveries the list shows: those of one year of Document_Data and/or of one kind of
// consumed goods; neither narrows nothing.
struct DeliveryListFilter {
    std::optional<int> year;
    std::optional<ConsumedGoods> goods;

    // The condition over Iesiri_Antet with its values bound; empty sql when nothing is chosen.
    db::SqlCondition condition(const db::Dialect& dialect) const;
    bool operator==(const DeliveryListFilter&) const = default;
};

// The texts the selection's goods list shows, in its order ("MA", "PF", "ALTELE"), and back.
QStringList consumedGoodsTexts();
std::optional<ConsumedGoods> consumedGoodsFromText(const QString& text);

// The years the selection offers: every year of a delivery date, newest first; only the
// current year when there is no delivery at all.
QList<int> deliveryYears(const db::Database& firm, int currentYear);

} // namespace tarvix::deliveries
