#pragma once

#include "support/EntryFixture.h"

#include "database/ResultSet.h"

#include <QStringList>

namespace tarvix::test {

// The entry fixture plus the entries and deliveries of the two registers' worked examples in
// docs/rules.md ("Registers of packaging and of goods received"):
//
//   supplier  country   entry  date        lines (article, customs code, base quantity, value)
//   F1        DE        IMP-1  15.03.2024  the entry fixture's three lines (values 1000, 250, 100)
//   F2        " it"     AMB-1  10.04.2024  1 PAL-1 44152020000 100 (500); 2 CUT-1 48191000000
//                                          4 BAX of 100 = 400 (120.5); 3 MAT-1 72085120000 50 (200)
//   F3        CN        CN-1   12.04.2024  1 PAL-1 44152020000 20 (40)
//   F4        RO        RO-1   20.04.2024  1 MAT-1 72085120000 5 (10)
//
//   delivery LIV-1 of 20.04.2024 (declaration DVE-7): AMB-1/1 30 + 2 waste, AMB-1/2 150
//   delivery LIV-2 of 05.05.2024: AMB-1/1 10, CN-1/1 5
//
// All entries are in warehouse M1, goods kind MA; the register procedures are registered.
struct RegisterFixture : EntryFixture {
    explicit RegisterFixture(db::Engine engine);

    // One text per row, the named columns joined by " | ": numbers in their shortest point
    // notation, dates as dd.MM.yyyy, Null as "-".
    static QStringList rowTexts(const db::ResultSet& rows, const QStringList& columns);
};

} // namespace tarvix::test
