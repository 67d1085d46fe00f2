#pragma once

#include "support/DeliveryFixture.h"

namespace tarvix::test {

// The delivery fixture with the tools the consumption tests build their numbers with (the
// worked examples of docs/rules.md, "Deliveries: need, stock and closing"): stock rows of
// entries of their own (warehouse M1, goods kind MA, supplier F1, by default of the kind IM5-PA,
// regime 5100, so that the delivery LIV-1 under 3151 may consume them), need rows of LIV-1, and
// readers of what a closing wrote. Each is made as its window makes it: the entries through the
// entry editor's record sets and line rules, the need through the need editor's record sets and
// rules, the filter as the closing console's check makes it. The consumption procedures are
// registered.
struct ConsumptionFixture : DeliveryFixture {
    explicit ConsumptionFixture(db::Engine engine);

    // One stock row: a line of the entry `number` (its header is made when missing, with the
    // document date and the declaration date given, a null one left empty, under the operation
    // kind given), of `material` (an article of the group MA in KG, made when missing), whose
    // quantity, and so its remaining quantity, is `quantity` (a decimal text above 0, as the
    // entry editor takes it).
    db::EntryLineKey addStock(const QString& number, const QDate& documentDate, const QDate& declarationDate,
                              int position, const QString& material, const QString& quantity,
                              const QString& kind = activeProcessingKind()) const;
    // Another delivery took `quantity` of a stock row: `delivery` (ALTA-<entry> when empty), made
    // as the editor makes a delivery, with a need of that much of the line's material, a filter
    // row of the user's own naming the line's entry, and closed as the console closes it.
    void takeFromStock(const db::EntryLineKey& line, const QString& material, const QString& quantity,
                       const QString& delivery = QString()) const;
    // A filter row of the user's own, as the filter editor stores it (field and table of
    // Fitru_Campuri, an operator of its list, the value as typed), then the condition written.
    void addFilterRow(const QString& field, const QString& table, const QString& type, const QString& sign,
                      const QString& value, const db::DeliveryKey& key = deliveryKey()) const;
    // One need row of the delivery for a product line of it, as the need editor stores a row
    // typed by hand (kind "S", the rate question answered yes): net, waste, whole units, rate in
    // per cent, decimal texts.
    void addNeed(const QString& product, const QString& material, const QString& net, const QString& waste,
                 bool wholeUnits = false, const QString& rate = QStringLiteral("100"),
                 const db::DeliveryKey& key = deliveryKey()) const;
    // The delivery's consumption filter as the closing console's check makes it: the implicit
    // rows for the delivery's flags and regime, then the condition written to
    // Iesiri_Antet.Filtru_Consum (nothing when the delivery has its filter already).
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
