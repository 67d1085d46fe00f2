#pragma once

#include "support/EntryFixture.h"

namespace tarvix::test {

// A firm with the entry fixture's rows and the reference rows a delivery needs, and one saved
// delivery of two lines, the numbers docs/rules.md works its examples with ("Deliveries: lines,
// units and labour prices"):
//
//   delivery LIV-1 of 20.03.2024, source warehouse M1, goods kind MA, recipient B1, EUR at 4.97,
//   customs operation, kind EX3-PA (operation EX3, regime 3151)
//   Poz Article UM_Supl Raport Cantitate_Supl Cantitate UM  Pret_unitar Valoare_Valuta
//   1   PF-1    CUT     12     3              36        BUC 2           72
//   2   PF-2    BUC     1      10             10        BUC 5.5         55
//
// The data is made as the windows make it: the operation kinds through the kinds editor's record
// set (OperationKinds), the entry fixture's entry IMP-1 put under the kind IM5-PA (regime 5100,
// suspensive) through the entry editor's record sets, the delivery through the delivery
// editor's record sets and line rules. Kinds (all customs operations):
//   entries     IM5-PA  IM5 5100 suspensive    IM5-AT IM5 5300 suspensive
//               IM4-LC  IM4 4000 not suspensive
//   deliveries  EX3-PA  EX3 3151 consumes the suspensive stock
//               EX3-AT  EX3 3153 consumes the suspensive stock
//               EX1-DEF EX1 1000 does not
// Articles PF-1 (base BUC, also CUT = 12 BUC) and PF-2 (base BUC) of group PF; recipients B1 and
// B2. Labour prices (PF_Manopera): PF-1 for every recipient 1.5 over 2024, PF-1 for B1 2 from
// 01.03.2024 to 30.06.2024; none for PF-2. The delivery procedures are registered.
struct DeliveryFixture : EntryFixture {
    explicit DeliveryFixture(db::Engine engine);

    static db::DeliveryKey deliveryKey();

    static QString activeProcessingKind() { return QStringLiteral("IM5-PA"); }
    static QString temporaryAdmissionKind() { return QStringLiteral("IM5-AT"); }
    static QString freeCirculationKind() { return QStringLiteral("IM4-LC"); }
    static QString reExportKind() { return QStringLiteral("EX3-PA"); }
    static QString reExportTemporaryKind() { return QStringLiteral("EX3-AT"); }
    static QString definitiveExportKind() { return QStringLiteral("EX1-DEF"); }

    // Puts a saved entry under an operation kind as the entry editor does when the kind is
    // chosen: the kind's operation, regime and suspensive flag; a suspensive entry comes free of
    // charge and is not the firm's property, any other the reverse.
    void chooseEntryKind(const db::EntryKey& entry, const QString& kind) const;
    // Puts a saved delivery under an operation kind as the delivery editor does: the kind's
    // operation, regime and whether the delivery consumes the suspensive stock.
    void chooseDeliveryKind(const QString& kind, const db::DeliveryKey& key = deliveryKey()) const;
    // Saves a new delivery as the delivery editor does: the flags of a new delivery, recipient
    // B1, EUR at 4.97, kind EX3-PA, and the two lines of LIV-1.
    void addDelivery(const db::DeliveryKey& key) const;

    // Makes a consumption row exist for the delivery under `key` (of nothing, from the entry's
    // first line): the view Iesiri_Consumate then lists it.
    void markConsumed(const db::DeliveryKey& key = deliveryKey()) const;
    // Types the delivery's export declaration (number, date, customs office) into its header and
    // saves it, as the delivery editor does.
    void setDeclaration(const QString& number, const QDate& date, const QString& office,
                        const db::DeliveryKey& key = deliveryKey()) const;
    // Sets the delivery's Validat flag.
    void setDeliveryValidated(int flag) const;

    // One column of the delivery's lines in position order, as EntryFixture::column.
    QStringList deliveryColumn(const QString& field, const db::DeliveryKey& key = deliveryKey()) const;
    int deliveryHeaders(const db::DeliveryKey& key = deliveryKey()) const;
    int deliveryLines(const db::DeliveryKey& key = deliveryKey()) const;

protected:
    // A new delivery stored as the editor stores it, with its lines (position, article, origin,
    // tariff code, name, quantity in unit, unit, ratio, base unit, unit price, English name).
    void saveDelivery(const db::DeliveryKey& key, const QList<QVariantList>& lines) const;
    // What the kinds list gives an editor for a kind: operation, regime, suspensive flag.
    struct KindValues {
        QVariant operation;
        QVariant regime;
        bool suspensive = false;
    };
    KindValues kindValues(const QString& kind) const;
};

} // namespace tarvix::test
