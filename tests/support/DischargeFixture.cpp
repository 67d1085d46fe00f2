/*
 * Sets up suspended import declarations, the guarantee letters and authorisation around them, and
 * closed deliveries that use up part of their stock. One table supplies both the rows the
 * constructor stores and the keys that dvot and entry hand to tests, so the two agree. The order
 * matters: the kind comes before the entries that use it, the entries before the closings that
 * draw on them, and the closings before their export declarations are numbered. Tests can add
 * further cases with close, addDeclaration and addLetter, the same methods the constructor uses.
 */
#include "DischargeFixture.h"

#include "GuaranteeLetterFixture.h"
#include "OperationKindFixture.h"
#include "database/RecordSet.h"
#include "deliveries/logic/DeliveryClosing.h"
#include "deliveries/logic/DeliveryRecords.h"
#include "discharge/logic/DischargeProcedures.h"
#include "discharge/logic/DischargeWrites.h"
#include "entries/logic/DutyChains.h"
#include "entries/logic/EntryColumns.h"
#include "entries/logic/EntryRecords.h"
#include "database/procedures/ProcedureRegistry.h"
#include "reference/logic/ReferenceTables.h"

#include <stdexcept>

namespace tarvix::test {

namespace {

// One entry with its declaration. The declaration number is not kept here: dvot derives it by
// putting DV- before the entry number.
struct WorkedDvot {
    const char* entry;
    QDate documentDate;
    QDate declarationDate;
    const char* material;
    const char* quantity;
    // Term and letter date are ISO text, unlike the two dates above, because they are passed to
    // retypeHeader as strings.
    const char* term;
    const char* letter;
    const char* letterDate;
    const char* guarantor;
};

// The position matters, as dvot(n) and entry(n) read row n - 1. Measured against today() of
// 15.06.2024, D3's term has passed while those of D1 and D2 are still ahead.
const WorkedDvot kWorkedDvots[] = {
    {"D1", QDate(2024, 2, 1), QDate(2024, 2, 5), "MAT-1", "100", "2024-08-05", "SG-1", "2024-01-01", "RO100"},
    {"D2", QDate(2024, 2, 2), QDate(2024, 2, 5), "MAT-1", "40", "2024-07-01", "SG-1", "2024-01-01", "RO100"},
    {"D3", QDate(2024, 2, 3), QDate(2024, 2, 6), "MAT-2", "10", "2024-04-01", "SG-B", "2024-02-01", "RO999"},
};

// The line's rates as typed in the entry editor's lines: duty, commission, VAT.
void typeRates(const db::Database& firm, const db::EntryKey& key, const QStringList& rates)
{
    using L = entries::EntryLine::Column;
    const entries::EntryRecords records = entries::EntryRecords::open(firm, key, EditorMode::Modify);
    db::RecordSet& lines = *records.lines;
    // The entry must have exactly one line. The number of rates is checked before they are read,
    // and a failure anywhere in the chain skips the update.
    if (lines.rowCount() != 1 || !lines.moveTo(0) || rates.size() != 3
        || !lines.setValue(L::ProcTaxe, Decimal::fromString(rates.at(0))->toVariant())
        || !lines.setValue(L::ProcComision, Decimal::fromString(rates.at(1))->toVariant())
        || !lines.setValue(L::ProcTva, Decimal::fromString(rates.at(2))->toVariant()) || !lines.update())
        throw std::runtime_error("the line's rates were not stored");
}

} // namespace

DischargeFixture::DischargeFixture(db::Engine engine) : ConsumptionFixture(engine)
{
    discharge::registerDischargeProcedures(db::ProcedureRegistry::instance());
    // Stored before the loop below, since addDeclaration puts its entries under this kind.
    addOperationKind(common, QStringLiteral("IM5-SG"), QStringLiteral("Perfectionare activa garantata"),
                     QStringLiteral("IM5"), QStringLiteral("5100"), true,
                     {{"01", "S", ""}, {"09", "A", ""}, {"03", "S", ""}});
    // The entries refer to a letter by guarantor, number and start date, so these must match the
    // table: D1 and D2 name SG-1 of RO100, D3 names SG-B of RO999.
    addLetter(firmFiscalCode(), QStringLiteral("SG-1"), QDate(2024, 1, 1), QDate(2024, 12, 31),
              QStringLiteral("1000"), false);
    addLetter(brokerFiscalCode(), QStringLiteral("SG-B"), QDate(2024, 2, 1), QDate(2024, 6, 30),
              QStringLiteral("500"), true);
    // No worked entry names this letter. It ends 25 days after today().
    addLetter(firmFiscalCode(), QStringLiteral("SG-2"), QDate(2024, 3, 1), QDate(2024, 7, 10),
              QStringLiteral("300"), false);
    {
        // The lookup is dereferenced unchecked, so the table must exist for this firm. The block
        // ends the record set's life before the declarations are made.
        const std::optional<ReferenceTable> table = ReferenceTables::find(11, firmFiscalCode());
        const std::unique_ptr<db::RecordSet> rows = db::RecordSet::open(common, table->options);
        rows->addNew();
        rows->setValue(QStringLiteral("Aut_Numar"), QStringLiteral("AUT-1"));
        rows->setValue(QStringLiteral("Aut_Data"), QDate(2024, 1, 1));
        // Falls 16 days after today(), so the authorisation is still valid then but close to its
        // end.
        rows->setValue(QStringLiteral("ExpiraLa"), QDate(2024, 7, 1));
        rows->setValue(QStringLiteral("Emitent"), QStringLiteral("DRV Brasov"));
        rows->setValue(QStringLiteral("Aut_Tip"), QStringLiteral("PA"));
        if (!rows->update())
            throw std::runtime_error("the authorisation was not stored");
    }

    for (const WorkedDvot& d : kWorkedDvots) {
        const db::EntryKey key = addDeclaration(QString::fromLatin1(d.entry), d.documentDate, d.declarationDate,
                                                QString::fromLatin1(d.material), QString::fromLatin1(d.quantity),
                                                QStringLiteral("5"));
        // The entry is already stored at this point, so its term and the three fields naming the
        // letter are changed in the saved header.
        retypeHeader(key, QStringLiteral("Termen"), QString::fromLatin1(d.term));
        retypeHeader(key, QStringLiteral("SG_Numar"), QString::fromLatin1(d.letter));
        retypeHeader(key, QStringLiteral("SG_Data"), QString::fromLatin1(d.letterDate));
        retypeHeader(key, QStringLiteral("CF_Garant"), QString::fromLatin1(d.guarantor));
    }

    // D1's 100 KG are used up by 60 and 40, D2 keeps 20 of its 40, and D3 is not drawn on, which
    // gives one full, one partial and one untouched balance.
    close(closing(QStringLiteral("A")), QStringLiteral("MAT-1"), QStringLiteral("60"), QStringLiteral("D1"));
    close(closing(QStringLiteral("B")), QStringLiteral("MAT-1"), QStringLiteral("40"), QStringLiteral("D1"));
    close(closing(QStringLiteral("C")), QStringLiteral("MAT-1"), QStringLiteral("20"), QStringLiteral("D2"));
    // C is left out, so LIV-C stays closed without an export declaration number.
    for (const QString& letter : {QStringLiteral("A"), QStringLiteral("B")})
        discharge::setDeliveryDeclarationNumber(firm, closing(letter), dve(letter).DV_Numar, dve(letter).DV_Data);
}

// Counts from 1 to 3 with no range check. The key carries the declaration's date, not the entry's:
// for D1 05.02.2024 rather than 01.02.2024.
db::DeclarationKey DischargeFixture::dvot(int n)
{
    const WorkedDvot& d = kWorkedDvots[n - 1];
    return {QStringLiteral("DV-") + QString::fromLatin1(d.entry), d.declarationDate, QStringLiteral("ROBV0300")};
}

db::DeclarationKey DischargeFixture::dve(const QString& letter)
{
    // Each date is one day after the closing it belongs to: LIV-A of 1 March, LIV-B of 5 March. A
    // letter other than A gets B's date.
    return {QStringLiteral("DVE-") + letter, letter == u"A" ? QDate(2024, 3, 2) : QDate(2024, 3, 6),
            QStringLiteral("ROBV0300")};
}

// Uses the document date, so entry(1) is D1 of 01.02.2024; n runs from 1 to 3 as in dvot.
db::EntryKey DischargeFixture::entry(int n)
{
    const WorkedDvot& d = kWorkedDvots[n - 1];
    return {QString::fromLatin1(d.entry), d.documentDate, QStringLiteral("M1"), QStringLiteral("MA")};
}

db::DeliveryKey DischargeFixture::closing(const QString& letter)
{
    // A letter other than A or B falls on 6 March, which is meant for C.
    const int day = letter == u"A" ? 1 : letter == u"B" ? 5 : 6;
    return {QStringLiteral("LIV-") + letter, QDate(2024, 3, day), QStringLiteral("M1"), QStringLiteral("MA")};
}

// Runs the steps in the order the closing depends on: the delivery, its customs office, its
// material need, the filter on stock, and then the closing itself.
void DischargeFixture::close(const db::DeliveryKey& key, const QString& material, const QString& quantity,
                             const QString& from) const
{
    addDelivery(key);
    {
        // The office is the one dve puts in its keys. The record set is gone again before the
        // closing works on the same delivery.
        const deliveries::DeliveryRecords records = deliveries::DeliveryRecords::open(firm, key, EditorMode::Modify);
        if (!records.header->setValue(QStringLiteral("Cod_vama"), QStringLiteral("ROBV0300")) || !records.header->update())
            throw std::runtime_error("the delivery's customs office was not stored");
    }
    addNeed(QStringLiteral("PF-1"), material, quantity, QStringLiteral("0"), false, QStringLiteral("100"), key);
    makeFilter(key);
    // D1 and D2 both hold MAT-1, so the need alone does not say which to use; this condition
    // limits the choice to the entry numbered `from`.
    addFilterRow(QStringLiteral("Document_Numar"), QStringLiteral("Magazie_Antet"), QStringLiteral("Text"),
                 QStringLiteral("="), from, key);
    // A refused closing is reported in the result, so it is turned into an exception that carries
    // its message.
    const deliveries::CloseDeliveryResult closed = deliveries::closeDelivery(firm, key, false);
    if (!closed.Succeeded)
        throw std::runtime_error("the closing failed: " + closed.message.toStdString());
}

db::EntryKey DischargeFixture::addDeclaration(const QString& number, const QDate& documentDate,
                                              const QDate& declarationDate, const QString& material,
                                              const QString& quantity, const QString& rate,
                                              const QStringList& taxRates) const
{
    addStock(number, documentDate, declarationDate, 1, material, quantity, QStringLiteral("IM5-SG"));
    // Must name the entry addStock has just made, as the steps below and the caller find it by
    // this key.
    const db::EntryKey key{number, documentDate, QStringLiteral("M1"), QStringLiteral("MA")};
    retypeHeader(key, QStringLiteral("Cod_Vama"), QStringLiteral("ROBV0300"));
    // Typed before the duty run, so that the duties are calculated with these rates on the line.
    typeRates(firm, key, taxRates);
    entries::DocumentDutyRun run;
    run.key = key;
    run.rate = *Decimal::fromString(rate);
    entries::calculateDocumentDuties(firm, run);
    return key;
}

void DischargeFixture::addLetter(const QString& fiscalCode, const QString& number, const QDate& start,
                                 const QDate& end, const QString& sum, bool broker) const
{
    // The letter is filed under this firm whoever the guarantor is: SG-B belongs to RO100's data
    // although its fiscal code is RO999.
    addGuaranteeLetter(common, firmFiscalCode(), fiscalCode, number, start, end, sum, broker);
}

} // namespace tarvix::test
