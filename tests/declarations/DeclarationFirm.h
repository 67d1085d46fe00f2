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

// The duties' worked group (IMP-1 and IMP-2, docs/rules.md, the IMP-2 lines as the entry
// editor's line grid types them), its duties calculated and its articles numbered as "Calcul
// taxe" does.
struct ImportGroupFirm : DutyGroupFixture {
    explicit ImportGroupFirm(db::Engine engine) : DutyGroupFixture(engine)
    {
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
