#pragma once

#include "support/EntryFixture.h"

#include "database/DbError.h"
#include "database/procedures/ProcedureRegistry.h"
#include "entries/logic/EntryRecords.h"
#include "lookup/logic/LookupRequest.h"
#include "stock/logic/ExemptionCheck.h"
#include "stock/logic/ExemptionRecords.h"

#include <QStringList>
#include <functional>

namespace tarvix::test {

// The firm of EntryFixture with the exemption invoice FS-1 of 01.03.2024 that its three lines
// are imported under, the numbers docs/rules.md works its example with ("Exemption invoices"):
//
//   FS-1   Poz Cod_Vamal     Cantitate Valoare_Valuta   entry line  Cantitate Valoare_Valuta
//          1   72085120(000) 2000      1500             1           2500      1000   quantity over by 500
//          2   73181500000   20        200              2           10        250    value over by 50
//          3   85444920000   5         150              3           3         100    within
//
// Invoices and lines are written through the editor's record sets (the 8-character code
// completed as the editor completes it); the entry lines are marked exempt through the entry
// editor's lines.
struct ExemptionFixture : EntryFixture {
    struct Line {
        int position;
        QString code;
        const char* quantity;
        const char* value;
    };

    explicit ExemptionFixture(db::Engine engine) : EntryFixture(engine)
    {
        stock::registerExemptionProcedures(db::ProcedureRegistry::instance());
        addInvoice(invoice(), {{1, QStringLiteral("72085120"), "2000", "1500"},
                               {2, QStringLiteral("73181500000"), "20", "200"},
                               {3, QStringLiteral("85444920000"), "5", "150"}});
        for (int position : {1, 2, 3})
            markExempt(position, invoice());
    }

    static db::ExemptionInvoiceKey invoice() { return {QStringLiteral("FS-1"), QDate(2024, 3, 1)}; }
    // The group of EntryFixture's entry: supplier F1, currency EUR, nothing else given.
    static db::DvGroupKey group() { return {{}, QStringLiteral("F1"), {}, {}, QStringLiteral("EUR"), {}, std::nullopt}; }

    static QVariant amount(const char* text) { return Decimal::fromString(QString::fromLatin1(text))->toVariant(); }

    void addInvoice(const db::ExemptionInvoiceKey& key, const QList<Line>& lines) const
    {
        stock::ExemptionRecords records = stock::ExemptionRecords::open(firm, db::ExemptionInvoiceKey{}, EditorMode::Add);
        db::RecordSet& header = *records.header;
        if (!header.addNew() || !header.setValue(QStringLiteral("Numar_Factura"), key.Numar_Factura)
            || !header.setValue(QStringLiteral("Data_Factura"), key.Data_Factura)
            || !header.setValue(QStringLiteral("Moneda"), QStringLiteral("EUR")) || !header.update())
            throw db::DbError(QStringLiteral("the invoice header was not saved"));
        records = stock::ExemptionRecords::open(firm, key, EditorMode::Modify);
        for (const Line& l : lines) {
            db::RecordSet& rows = *records.lines;
            if (!rows.addNew() || !rows.setValue(QStringLiteral("Pozitia"), l.position)
                || !rows.setValue(QStringLiteral("Cod_Vamal"), lookup::tariffLookupCode(l.code))
                || !rows.setValue(QStringLiteral("Cantitate"), amount(l.quantity))
                || !rows.setValue(QStringLiteral("Valoare_Valuta"), amount(l.value)) || !rows.update())
                throw db::DbError(QStringLiteral("an invoice line was not saved"));
        }
    }

    // Sets one field of an invoice line, as the editor's grid writes a typed cell.
    void retypeLine(const db::ExemptionInvoiceKey& key, int position, const QString& field, const QVariant& value) const
    {
        stock::ExemptionRecords records = stock::ExemptionRecords::open(firm, key, EditorMode::Modify);
        db::RecordSet& rows = *records.lines;
        if (!rows.moveTo(position - 1) || !rows.setValue(field, value) || !rows.update())
            throw db::DbError(QStringLiteral("the invoice line was not saved"));
    }

    void markExempt(int position, const db::ExemptionInvoiceKey& key) const
    {
        entries::EntryRecords records = entries::EntryRecords::open(firm, entryKey(), EditorMode::Modify);
        db::RecordSet& rows = *records.lines;
        if (!rows.moveTo(position - 1) || !rows.setValue(QStringLiteral("Scutire"), 1)
            || !rows.setValue(QStringLiteral("Scutire_Numar"), key.Numar_Factura)
            || !rows.setValue(QStringLiteral("Scutire_Data"), key.Data_Factura) || !rows.update())
            throw db::DbError(QStringLiteral("the entry line was not marked exempt"));
    }

    // Sets header fields of the entry as its editor stores them.
    void setEntryHeader(const QList<std::pair<QString, QVariant>>& values) const
    {
        entries::EntryRecords records = entries::EntryRecords::open(firm, entryKey(), EditorMode::Modify);
        for (const auto& [field, value] : values)
            if (!records.header->setValue(field, value))
                throw db::DbError(QStringLiteral("the entry header refused %1").arg(field));
        if (!records.header->update())
            throw db::DbError(QStringLiteral("the entry header was not saved"));
    }
};

// Each row of a result as "v|v|…": numbers in their shortest notation, dates ISO.
inline QStringList exemptionRowTexts(const db::ResultSet& rows)
{
    QStringList texts;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rows.fieldCount(); ++c) {
            const QVariant v = rows.value(r, c);
            cells << (v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : shortNumber(v));
        }
        texts << cells.join(QLatin1Char('|'));
    }
    return texts;
}

// A change a case makes to the fixture before it looks.
using ExemptionChange = std::function<void(const ExemptionFixture&)>;

} // namespace tarvix::test

Q_DECLARE_METATYPE(tarvix::test::ExemptionChange)
