#pragma once

// The worked firms of the declaration tests, made through the program's own paths.

#include "support/ArticleFixture.h"
#include "support/ConsumptionFixture.h"
#include "support/DutyGroupFixture.h"

#include "database/DbError.h"
#include "deliveries/logic/DeliveryClosing.h"
#include "entries/logic/DocumentRecalculation.h"
#include "entries/logic/DutyChains.h"
#include "entries/logic/EntryColumns.h"
#include "entries/logic/EntryLineRules.h"
#include "entries/logic/EntryRecords.h"

namespace tarvix::test::sad {

// The duties' worked group (IMP-1 and IMP-2, docs/rules.md) whose IMP-2 lines get what the
// entry editor's line grid types and stores for them (ratio, packages, gross and net mass, and
// the base and remaining quantity of the line rule), then its duties calculated and its articles
// numbered as "Calcul taxe" does:
//   IMP-2/1  6 BUC, ratio 1: 6 BUC, 2 packages, 13.2 / 12 KG
//   IMP-2/2  1 T, ratio 1000: 1000 KG, 1 package, 1010.5 / 1000 KG
struct ImportGroupFirm : DutyGroupFixture {
    explicit ImportGroupFirm(db::Engine engine) : DutyGroupFixture(engine)
    {
        using L = entries::EntryLine::Column;
        const entries::EntryRecords records =
            entries::EntryRecords::open(firm, secondEntry(), EditorMode::Modify);
        db::RecordSet& lines = *records.lines;
        struct Typed {
            int position;
            const char16_t* ratio;
            int packages;
            const char16_t* gross;
            const char16_t* net;
            const char* unit;
        };
        for (const Typed& t : {Typed{1, u"1", 2, u"13.2", u"12", "BUC"}, Typed{2, u"1000", 1, u"1010.5", u"1000", "KG"}}) {
            bool found = false;
            for (int row = 0; row < lines.rowCount() && !found; ++row)
                found = lines.value(row, L::DocumentPozitia).toInt() == t.position && lines.moveTo(row);
            const Decimal ratio = *Decimal::fromString(t.ratio);
            const auto stock = entries::EntryLineRules::stockOnSave(
                ratio, *Decimal::fromVariant(lines.value(L::CantitateSupl)), std::nullopt, std::nullopt);
            if (!found || !lines.setValue(L::Raport, ratio.toVariant()) || !lines.setValue(L::Colete, t.packages)
                || !lines.setValue(L::Brut, Decimal::fromString(t.gross)->toVariant())
                || !lines.setValue(L::Net, Decimal::fromString(t.net)->toVariant())
                || !lines.setValue(L::Cantitate, stock.quantity.toVariant())
                || !lines.setValue(L::CantitateRamasa, stock.remaining.toVariant()) || !lines.setValue(L::Um, QString::fromLatin1(t.unit))
                || !lines.update())
                throw std::runtime_error("the second entry's line was not stored");
        }
        entries::calculateGroupDuties(firm, workedRun());
    }
};

// The consumption fixture's delivery LIV-1 (PF-1 36 BUC for 72 EUR, PF-2 10 BUC for 55 EUR, at
// 4.97) under the export declaration EX-1 of 25.03.2024, office ROBV0300, closed over the stock
// row S1/1 of 20 KG of MX (20 EUR at 4.9735: 99.47 lei; 21 KG gross, 20 net; declaration DV-S1 of
// 02.01.2024): PF-1
// needs 8 KG and 2 KG waste. Net weight per unit: PF-1 0.25 KG, PF-2 0.5 KG.
struct ClosedDeliveryFirm : ConsumptionFixture {
    explicit ClosedDeliveryFirm(db::Engine engine, const QString& office = QStringLiteral("ROBV0300"))
        : ConsumptionFixture(engine)
    {
        const db::EntryLineKey stock = addStock(QStringLiteral("S1"), QDate(2024, 1, 2), QDate(2024, 1, 2), 1,
                                                QStringLiteral("MX"), QStringLiteral("20"));
        {
            // Its masses typed in the entry editor's line grid: 21 KG gross, 20 KG net.
            using L = entries::EntryLine::Column;
            const entries::EntryRecords records = entries::EntryRecords::open(firm, stock, EditorMode::Modify);
            db::RecordSet& lines = *records.lines;
            if (!lines.moveTo(0) || !lines.setValue(L::Brut, Decimal(21).toVariant())
                || !lines.setValue(L::Net, Decimal(20).toVariant()) || !lines.update())
                throw std::runtime_error("the stock line's masses were not stored");
        }
        entries::SelectedEntry entry;
        entry.key = stock;
        entry.Provenienta = QStringLiteral("IM");
        entries::recalculateDocument(firm, entry, {Decimal::fromString(u"4.9735"), {}, {}, {}}, 2, 2);
        setArticleNetWeight(firm, QStringLiteral("PF-1"), QStringLiteral("0.25"));
        setArticleNetWeight(firm, QStringLiteral("PF-2"), QStringLiteral("0.5"));
        setDeclaration(QStringLiteral("EX-1"), QDate(2024, 3, 25), office);
        addNeed(QStringLiteral("PF-1"), QStringLiteral("MX"), QStringLiteral("8"), QStringLiteral("2"));
        makeFilter();
        const deliveries::CloseDeliveryResult closed = deliveries::closeDelivery(firm, deliveryKey(), false);
        if (!closed.Succeeded)
            throw db::DbError(closed.message);
    }

    static db::DeclarationKey declaration()
    {
        return {QStringLiteral("EX-1"), QDate(2024, 3, 25), QStringLiteral("ROBV0300")};
    }
};

} // namespace tarvix::test::sad
