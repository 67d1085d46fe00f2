#pragma once

#include "support/ConsumptionFixture.h"

#include "deliveries/logic/DeliveryClosing.h"

#include <stdexcept>

namespace tarvix::test {

// The stock card's worked firm (docs/rules.md, "Stock card: rows, totals and stock"), made as the
// windows make it: article MX in three entries of warehouse M1 (E1 of 10.01.2024: 1000; E2 of
// 12.02.2024: 200; O'Brien of 15.03.2024: 34.5, beside a line of 7 MY, MY's only line), and two
// closed deliveries: LIV-1 (need 8 + 2 waste of MX, taken from E1, the oldest) and ALTA-E2
// (4 of MX, filtered to E2).
struct StockCardFirm : ConsumptionFixture {
    explicit StockCardFirm(db::Engine engine) : ConsumptionFixture(engine)
    {
        e1 = addStock(QStringLiteral("E1"), QDate(2024, 1, 10), QDate(2024, 1, 10), 1, QStringLiteral("MX"),
                      QStringLiteral("1000"));
        e2 = addStock(QStringLiteral("E2"), QDate(2024, 2, 12), QDate(2024, 2, 12), 1, QStringLiteral("MX"),
                      QStringLiteral("200"));
        addStock(QStringLiteral("O'Brien"), QDate(2024, 3, 15), QDate(2024, 3, 15), 1, QStringLiteral("MX"),
                 QStringLiteral("34.5"));
        addStock(QStringLiteral("O'Brien"), QDate(2024, 3, 15), QDate(2024, 3, 15), 2, QStringLiteral("MY"),
                 QStringLiteral("7"));
        addNeed(QStringLiteral("PF-1"), QStringLiteral("MX"), QStringLiteral("8"), QStringLiteral("2"));
        makeFilter();
        const deliveries::CloseDeliveryResult closed = deliveries::closeDelivery(firm, deliveryKey(), false);
        if (!closed.Succeeded)
            throw std::runtime_error("LIV-1 was not closed: " + closed.message.toStdString());
        takeFromStock(e2, QStringLiteral("MX"), QStringLiteral("4"));
    }

    db::EntryLineKey e1;
    db::EntryLineKey e2;
};

} // namespace tarvix::test
