#pragma once

#include "support/EntryFixture.h"

#include "database/DocumentKeys.h"

#include <QStringList>

namespace tarvix::entries {
struct GroupDutyRun;
} // namespace tarvix::entries

namespace tarvix::test {

// The worked declaration group of docs/rules.md ("Import entries: duties, rounding adjustment,
// validation"): the entry fixture's IMP-1 and a second entry IMP-2 of 16.03.2024, both of customs
// office ROBV0300, supplier F1, kind IM4, declaration date 20.03.2024, EUR, transport document
// CMR-7, without a declaration number, at 4.9735:
//
//   Line     Article Customs code  Currency value  Duty  Commission  VAT  Other  Excise  Additional
//   IMP-1/1  MAT-1   72085120000   2.5 x 400       2.7   0.5         19   -      -       000
//   IMP-1/2  MAT-2   73181500000   10 x 25         3.7   0.5         19   -      -       000
//   IMP-1/3  MAT-3   85444920000   3 x 33.333333   3.3   0.5         19   1      -       000
//   IMP-2/1  MAT-2   73181500000   6 x 25          3.7   0.5         19   1      32.80   000
//   IMP-2/2  MAT-1   72085120000   1 x 333.33      2.7   0.5         19   0      -       074
//
// IMP-2's lines carry what the entry editor's line grid types for them: IMP-2/1 6 BUC at ratio 1
// (6 BUC, 2 packages, 13.2 / 12 KG), IMP-2/2 1 T at ratio 1000 (1000 KG, 1 package, 1010.5 /
// 1000 KG).
//
// Kind IM4 pays duty "01" in mode A, half the commission "09" in mode A and VAT "03" in mode G,
// and names no other taxes "04"; the additional code 074 pays half the duty, in mode E on release
// and M under a suspensive operation.
struct DutyGroupFixture : EntryFixture {
    explicit DutyGroupFixture(db::Engine engine);

    static db::DvGroupKey group();
    static db::EntryKey secondEntry();
    // The run of the worked example: term 19.04.2024, 100 USD added at 4.5, articles renumbered,
    // 2 lei and currency decimals, taxes per article in whole lei.
    static entries::GroupDutyRun workedRun();

    // The group's tax rows, one text per row in the order of the line key and tax code:
    // "IMP-1/1 01 5218.95 2.7 141.03 A" (number/position, code, base, percentage, amount, mode or
    // "-").
    QStringList taxRows() const;
    // The group's lines' Valoare_Lei (or another column), in the order of the line key.
    QStringList groupColumn(const QString& field) const;
};

} // namespace tarvix::test
