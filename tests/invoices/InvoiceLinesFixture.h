#pragma once

#include "support/ConsumptionFixture.h"

#include "core/Decimal.h"
#include "database/DbValue.h"
#include "database/RecordSet.h"
#include "deliveries/logic/DeliveryClosing.h"
#include "entries/logic/EntryColumns.h"
#include "entries/logic/EntryRecords.h"
#include "invoices/logic/ExportInvoiceRecords.h"

#include <stdexcept>

namespace tarvix::test {

// The worked invoice of docs/rules.md ("Export invoices: lines taken over from deliveries"),
// made as the windows make it: two stock rows, MAT-A of the entry IMP-EUR (100 KG worth 100 EUR,
// EUR at 4.9735) and MAT-B of IMP-USD (50 KG worth 100 USD, USD at 4.5; the entry editor's
// currency, rate and value typed over the fixture's EUR); the fixture's delivery LIV-1 and a
// second one, LIV-2 of 21.03.2024 with the same lines (PF-1 36 BUC worth 72 EUR, PF-2 10 BUC
// worth 55 EUR), each with its need typed and closed by the closing console:
//   LIV-1  PF-1: MAT-A 10 net + 2 waste    PF-2: MAT-B 5 net + 1 waste
//   LIV-2  PF-1: MAT-A 4 net               PF-2: MAT-B 2.5 net + 0.5 waste
// and the invoice FE-1 of 25.03.2024 in EUR at 4.95, its header stored as the header window
// stores it.
struct InvoiceLinesFixture : ConsumptionFixture {
    explicit InvoiceLinesFixture(db::Engine engine);

    static db::DeliveryKey secondDelivery();
    static db::ExportInvoiceKey invoiceKey();

    // Makes the stock, the two closed deliveries and the invoice header.
    void makeWorkedInvoice() const;
    // An invoice header as the header window stores it: number, date, the operation EX3, the
    // currency and rate (an empty rate left Null), the seller block, the delivery term.
    void addInvoiceHeader(const db::ExportInvoiceKey& key, const QString& currency, const QString& rate) const;
    // Closes a saved delivery with the need rows given ("product material net waste"), as the
    // closing console does.
    void closeWithNeed(const db::DeliveryKey& key, const QStringList& need) const;

    // One column of the invoice's lines in position order, numbers in shortest notation.
    QStringList invoiceColumn(const QString& field, const db::ExportInvoiceKey& key = invoiceKey()) const;
    // The sum of one column of the invoice's lines, exact, in shortest notation.
    QString invoiceTotal(const QString& field, const db::ExportInvoiceKey& key = invoiceKey()) const;
};



namespace invoicefixture {

inline QString shortest(const QVariant& value)
{
    if (db::DbValue::isNull(value))
        return QStringLiteral("-");
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (const std::optional<Decimal> number = Decimal::fromVariant(value))
        return number->toString();
    return value.toString();
}

} // namespace invoicefixture

inline InvoiceLinesFixture::InvoiceLinesFixture(db::Engine engine) : ConsumptionFixture(engine)
{
}

inline db::DeliveryKey InvoiceLinesFixture::secondDelivery()
{
    return {QStringLiteral("LIV-2"), QDate(2024, 3, 21), QStringLiteral("M1"), QStringLiteral("MA")};
}

inline db::ExportInvoiceKey InvoiceLinesFixture::invoiceKey()
{
    return {QStringLiteral("FE-1"), QDate(2024, 3, 25)};
}

inline void InvoiceLinesFixture::makeWorkedInvoice() const
{
    const QDate day(2024, 3, 1);
    addStock(QStringLiteral("IMP-EUR"), day, day, 1, QStringLiteral("MAT-A"), QStringLiteral("100"));
    const db::EntryLineKey usd =
        addStock(QStringLiteral("IMP-USD"), day, day, 1, QStringLiteral("MAT-B"), QStringLiteral("50"));
    {
        // The entry editor: currency and rate typed in the header, the line's value typed.
        using H = entries::EntryHeader::Column;
        using L = entries::EntryLine::Column;
        entries::EntryRecords records = entries::EntryRecords::open(firm, usd, EditorMode::Modify);
        records.header->setValue(H::Moneda, QStringLiteral("USD"));
        records.header->setValue(H::CursSchimb, Decimal::fromString(u"4.5")->toVariant());
        if (!records.header->update())
            throw std::runtime_error("the entry header was not stored");
        records.lines->moveFirst();
        records.lines->setValue(L::ValoareValuta, Decimal(100).toVariant());
        records.lines->setValue(L::PretUnitarValuta, Decimal(2).toVariant());
        if (!records.lines->update())
            throw std::runtime_error("the entry line was not stored");
    }
    addDelivery(secondDelivery());
    closeWithNeed(deliveryKey(), {"PF-1 MAT-A 10 2", "PF-2 MAT-B 5 1"});
    closeWithNeed(secondDelivery(), {"PF-1 MAT-A 4 0", "PF-2 MAT-B 2.5 0.5"});
    addInvoiceHeader(invoiceKey(), QStringLiteral("EUR"), QStringLiteral("4.95"));
}

inline void InvoiceLinesFixture::closeWithNeed(const db::DeliveryKey& key, const QStringList& need) const
{
    for (const QString& row : need) {
        const QStringList parts = row.split(QLatin1Char(' '));
        addNeed(parts.at(0), parts.at(1), parts.at(2), parts.at(3), false, QStringLiteral("100"), key);
    }
    makeFilter(key);
    const deliveries::CloseDeliveryResult closed = deliveries::closeDelivery(firm, key, false);
    if (!closed.Succeeded)
        throw std::runtime_error("the delivery was not closed: " + closed.message.toStdString());
}

inline void InvoiceLinesFixture::addInvoiceHeader(const db::ExportInvoiceKey& key, const QString& currency,
                                           const QString& rate) const
{
    // As the header window makes a new invoice: its new row, the values typed, then stored.
    const std::unique_ptr<db::RecordSet> header = invoices::openInvoiceHeader(firm, std::nullopt, true);
    invoices::startNewInvoice(*header, QStringLiteral("RO123"));
    header->setValue(QStringLiteral("Document_Numar"), key.Document_Numar);
    header->setValue(QStringLiteral("Document_Data"), key.Document_Data);
    header->setValue(QStringLiteral("Fel_Op"), QStringLiteral("EX3"));
    header->setValue(QStringLiteral("Moneda"), currency);
    if (!rate.isEmpty())
        header->setValue(QStringLiteral("Curs_Schimb"), Decimal::fromString(rate)->toVariant());
    header->setValue(QStringLiteral("Vanzator"), QStringLiteral("Firma SRL\r\nStr. Lunga 1"));
    header->setValue(QStringLiteral("Cod_Cumparator"), QStringLiteral("B1"));
    header->setValue(QStringLiteral("Cond_Livrare"), QStringLiteral("EXW"));
    header->setValue(QStringLiteral("Loc_Livrare"), QStringLiteral("Brasov"));
    invoices::storeInvoiceHeader(*header);
}

inline QStringList InvoiceLinesFixture::invoiceColumn(const QString& field, const db::ExportInvoiceKey& key) const
{
    const db::ResultSet rows = firm.query(QStringLiteral("SELECT %1 FROM Factura_Export_Continut").arg(field)
                                              + key.condition().where() + QStringLiteral(" ORDER BY Pozitia"),
                                          key.condition().params);
    QStringList out;
    for (int row = 0; row < rows.rowCount(); ++row)
        out << invoicefixture::shortest(rows.value(row, 0));
    return out;
}

inline QString InvoiceLinesFixture::invoiceTotal(const QString& field, const db::ExportInvoiceKey& key) const
{
    Decimal total;
    for (const QString& value : invoiceColumn(field, key))
        total += Decimal::fromString(value).value_or(Decimal());
    return total.toString();
}

} // namespace tarvix::test
