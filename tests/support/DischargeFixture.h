#pragma once

#include "support/ConsumptionFixture.h"

#include "database/ResultSet.h"

namespace tarvix::test {

// The worked firm of docs/rules.md ("Discharge: balances of a declaration"), made through the
// program's own paths (the entry editor's record sets, the duty chain, the delivery editor, the
// closing, the reference editor of guarantee letters and authorisations):
//
//   kind IM5-SG (IM5, 5100, suspensive): duty 01 and VAT 03 in mode S (guaranteed), commission
//   09 in mode A (paid); entries in M1/MA, supplier F1, customs office ROBV0300, rate 5
//   DVOT     entry  line               term        letter (guarantor)
//   DV-D1    D1     1 MAT-1 100 KG     05.08.2024  SG-1 of 01.01.2024 (RO100, the firm's)
//   DV-D2    D2     1 MAT-1 40 KG      01.07.2024  SG-1 of 01.01.2024 (RO100)
//   DV-D3    D3     1 MAT-2 10 KG      01.04.2024  SG-B of 01.02.2024 (RO999, a broker's)
//   rates: duty 10 %, commission 0.5 %, VAT 19 %; values 1 EUR a KG
//   closings (kind EX3-PA): LIV-A takes 60 of D1 (declaration DVE-A of 02.03.2024),
//   LIV-B 40 of D1 (DVE-B of 06.03.2024), LIV-C 20 of D2 (not numbered)
//   letters: SG-1 1000 to 31.12.2024 of the firm, SG-B 500 to 30.06.2024 a broker's, SG-2 300 of
//   the firm to 10.07.2024; authorisation AUT-1 of 01.01.2024 expiring 01.07.2024.
//   "today" is 15.06.2024.
struct DischargeFixture : ConsumptionFixture {
    explicit DischargeFixture(db::Engine engine);

    static QDate today() { return QDate(2024, 6, 15); }
    static db::DeclarationKey dvot(int n); // 1..3
    static db::DeclarationKey dve(const QString& letter); // "A", "B"
    static db::EntryKey entry(int n);
    static db::DeliveryKey closing(const QString& letter); // "A", "B", "C"
    static QString firmFiscalCode() { return QStringLiteral("RO100"); }
    static QString brokerFiscalCode() { return QStringLiteral("RO999"); }

    // A closing as the console makes one: a new delivery of kind EX3-PA whose need takes
    // `quantity` of `material` from the entry `from` (its filter names that entry), closed.
    void close(const db::DeliveryKey& key, const QString& material, const QString& quantity, const QString& from) const;
    // A suspended declaration as the clerk makes one: the entry `number` (kind IM5-SG, warehouse
    // M1/MA) whose one line holds `quantity` KG of `material` at 1 EUR a KG, its declaration
    // DV-<number> of `declarationDate` at ROBV0300, the line's rates typed in the entry editor
    // (duty, commission, VAT in per cent), its duties calculated by the document's run at `rate`.
    db::EntryKey addDeclaration(const QString& number, const QDate& documentDate, const QDate& declarationDate,
                                const QString& material, const QString& quantity, const QString& rate,
                                const QStringList& taxRates = {QStringLiteral("10"), QStringLiteral("0.5"),
                                                               QStringLiteral("19")}) const;
    // A guarantee letter as the reference editor stores one.
    void addLetter(const QString& fiscalCode, const QString& number, const QDate& start, const QDate& end,
                   const QString& sum, bool broker) const;
};

} // namespace tarvix::test
