#pragma once

// The worked firm of the parcel tests (docs/rules.md, "The parcel for the customs office"), made
// through the program's own paths.

#include "support/DischargeFixture.h"

#include "database/RecordSet.h"
#include "entries/logic/DutyChains.h"
#include "entries/logic/EntryColumns.h"
#include "entries/logic/EntryRecords.h"
#include "entries/logic/TaxLineRecords.h"

#include <stdexcept>

namespace tarvix::test::parcel {

// The discharge fixture's firm (DVOTs DV-D1..DV-D3, closing declarations DVE-A and DVE-B) and the
// DVOT DV-P100 of 07.03.2024 (a number of 7 characters), customs office ROBV0300, kind IM5-SG,
// entry P100 of 05.03.2024: line 1 MAT-1 20 KG (100 lei), line 2 MAT-3 10 KG (50 lei) under the
// tariff code 73181500000, so that each line is an article of its own. Its duties calculated at
// 5 lei a euro with the rates 10 %, 0.5 % and 19 %, then the commission and VAT rows corrected in
// the tax lines window: duty, commission and VAT are 10, 1, 19 on line 1 and 5, 0.5, 9.5 on line
// 2 (guarantee total 45).
struct ParcelFirm : DischargeFixture {
    explicit ParcelFirm(db::Engine engine) : DischargeFixture(engine)
    {
        using L = entries::EntryLine::Column;
        addStock(QStringLiteral("P100"), entryDate(), p100().DV_Data, 1, QStringLiteral("MAT-1"), QStringLiteral("20"),
                 QStringLiteral("IM5-SG"));
        addStock(QStringLiteral("P100"), entryDate(), p100().DV_Data, 2, QStringLiteral("MAT-3"), QStringLiteral("10"),
                 QStringLiteral("IM5-SG"));
        retypeHeader(entry(), QStringLiteral("Cod_Vama"), QStringLiteral("ROBV0300"));
        {
            const entries::EntryRecords records = entries::EntryRecords::open(firm, entry(), EditorMode::Modify);
            db::RecordSet& lines = *records.lines;
            for (int i = 0; i < lines.rowCount(); ++i) {
                if (!lines.moveTo(i) || !lines.setValue(L::ProcTaxe, Decimal(10).toVariant())
                    || !lines.setValue(L::ProcComision, Decimal::fromString(u"0.5")->toVariant())
                    || !lines.setValue(L::ProcTva, Decimal(19).toVariant())
                    || (i == 1 && !lines.setValue(L::CodVamal, QStringLiteral("73181500000"))) || !lines.update())
                    throw std::runtime_error("the parcel lines' rates were not stored");
            }
        }
        entries::DocumentDutyRun run;
        run.key = entry();
        run.rate = 5;
        entries::calculateDocumentDuties(firm, run);
        correctTax(1, QStringLiteral("09"), QStringLiteral("1"));
        correctTax(1, QStringLiteral("03"), QStringLiteral("19"));
        correctTax(2, QStringLiteral("09"), QStringLiteral("0.5"));
        correctTax(2, QStringLiteral("03"), QStringLiteral("9.5"));
    }

    static QDate entryDate() { return QDate(2024, 3, 5); }
    static db::EntryKey entry() { return {QStringLiteral("P100"), entryDate(), QStringLiteral("M1"), QStringLiteral("MA")}; }
    static db::DeclarationKey p100() { return {QStringLiteral("DV-P100"), QDate(2024, 3, 7), QStringLiteral("ROBV0300")}; }

    // A tax row's amount typed anew in the tax lines window.
    void correctTax(int position, const QString& code, const QString& amount) const
    {
        const std::unique_ptr<db::RecordSet> rows = db::RecordSet::open(firm, entries::taxLineOptions(entry(), true));
        for (int i = 0; i < rows->rowCount(); ++i) {
            rows->moveTo(i);
            if (rows->value(QStringLiteral("Document_Pozitia")).toInt() != position
                || rows->value(QStringLiteral("Cod_Taxa")).toString() != code)
                continue;
            if (!rows->setValue(QStringLiteral("Valoare_Taxa"), Decimal::fromString(amount)->toVariant()) || !rows->update())
                throw std::runtime_error("the tax row was not corrected");
            return;
        }
        throw std::runtime_error("no such tax row");
    }
};

} // namespace tarvix::test::parcel
