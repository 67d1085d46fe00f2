#pragma once

#include "support/DeliveryFixture.h"

namespace tarvix::test {

// The delivery fixture with the tools the consumption tests build their numbers with (the
// worked examples of docs/rules.md, "Deliveries: need, stock and closing"): stock rows of
// entries of their own (warehouse M1, goods kind MA, regime 51, so that the delivery LIV-1
// may consume them), need rows of LIV-1, and readers of what a closing wrote. The consumption
// procedures are registered.
struct ConsumptionFixture : DeliveryFixture {
    explicit ConsumptionFixture(db::Engine engine);

    // One stock row: a line of the entry `number` (its header is made when missing, with the
    // document date and the declaration date given), of `material`, whose initial and remaining
    // quantity is `quantity`. Quantities are decimal texts.
    db::EntryLineKey addStock(const QString& number, const QDate& documentDate, const QDate& declarationDate,
                              int position, const QString& material, const QString& quantity) const;
    // One need row of the delivery (net, waste, rate in per cent, whole units); null texts are
    // stored as Null.
    void addNeed(const QString& product, const QString& material, const QString& net, const QString& waste,
                 bool wholeUnits = false, const QString& rate = QStringLiteral("100"),
                 const db::DeliveryKey& key = deliveryKey()) const;
    // The delivery's consumption filter as the console makes it: the implicit rows, then the
    // condition written to Iesiri_Antet.Filtru_Consum.
    void makeFilter(const db::DeliveryKey& key = deliveryKey()) const;

    // The remaining quantity of a stock row in its shortest notation ("3.5"); Null as "-".
    QString remaining(const db::EntryLineKey& line) const;
    // The delivery's consumption rows in the order written: each as
    // "entry/position q net waste before" in shortest notation.
    QStringList consumption(const db::DeliveryKey& key = deliveryKey()) const;
    // The delivery's Validat flag.
    int validated(const db::DeliveryKey& key = deliveryKey()) const;
    // The number of rows of the anomaly view DiferenteConsum.
    int quantityAnomalies() const;
};

// Decimal text to a bound value; an empty or null text is Null.
QVariant decimalValue(const QString& text);

} // namespace tarvix::test
