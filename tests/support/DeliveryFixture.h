#pragma once

#include "support/EntryFixture.h"

namespace tarvix::test {

// A firm with the entry fixture's rows (its stock of MAT-1..MAT-3 under regime 51) and the
// reference rows a delivery needs, and one saved delivery of two lines, the numbers docs/rules.md
// works its examples with ("Deliveries: lines, units and labour prices"):
//
//   delivery LIV-1 of 20.03.2024, source warehouse M1, goods kind MA, recipient B1, EUR at 4.97,
//   customs operation, regime 3151
//   Poz Article UM_Supl Raport Cantitate_Supl Cantitate UM  Pret_unitar Valoare_Valuta
//   1   PF-1    CUT     12     3              36        BUC 2           72
//   2   PF-2    BUC     1      10             10        BUC 5.5         55
//
// Articles PF-1 (base BUC, also CUT = 12 BUC) and PF-2 (base BUC) of group PF; recipients B1 and
// B2. Labour prices (PF_Manopera): PF-1 for every recipient 1.5 over 2024, PF-1 for B1 2 from
// 01.03.2024 to 30.06.2024; none for PF-2. The delivery procedures are registered.
struct DeliveryFixture : EntryFixture {
    explicit DeliveryFixture(db::Engine engine);

    static db::DeliveryKey deliveryKey();

    // Makes a consumption row exist for the delivery under `key` (of nothing, from the entry's
    // first line): the view Iesiri_Consumate then lists it.
    void markConsumed(const db::DeliveryKey& key = deliveryKey()) const;
    // Sets the delivery's Validat flag.
    void setDeliveryValidated(int flag) const;

    // One column of the delivery's lines in position order, as EntryFixture::column.
    QStringList deliveryColumn(const QString& field, const db::DeliveryKey& key = deliveryKey()) const;
    int deliveryHeaders(const db::DeliveryKey& key = deliveryKey()) const;
    int deliveryLines(const db::DeliveryKey& key = deliveryKey()) const;
};

} // namespace tarvix::test
