#pragma once

#include "session/AppState.h"

#include <QTest>

namespace tarvix::test {

// Checks that the application state holds what the settings catalogue's defaults give: the
// rounding decimals, the grid and menu colours, the county, exemption and customs office, the
// flags. A failed check fails the running test (look at QTest::currentTestFailed()).
inline void verifyCatalogueDefaults(const AppState& state)
{
    QCOMPARE(state.LeiRoundingDecimals, quint8(0));
    QCOMPARE(state.CurrencyRoundingDecimals, quint8(2));
    QCOMPARE(state.CalculationDecimals, quint8(4));
    QCOMPARE(state.EvenRowBackColor, 0xE0E0E0u);
    QCOMPARE(state.OddRowBackColor, 0xC0FFFFu);
    QCOMPARE(state.HighlightRowBackColor, 0xFF0000u);
    QCOMPARE(state.HighlightRowForeColor, 0xFFFFFFu);
    QCOMPARE(state.MenuBackColor, 0xC0FFFFu);
    QCOMPARE(state.CountyCode, QStringLiteral("35"));
    QCOMPARE(state.DefaultExemptionCode, QStringLiteral("074"));
    QCOMPARE(state.DefaultCustomsOffice, QStringLiteral("873"));
    QVERIFY(state.UseRestrictions);
    QVERIFY(state.ShowDeadlinesAtLogin);
    QVERIFY(!state.ParcelLongVariant);
    QVERIFY(state.ParcelDestination.isEmpty());
}

} // namespace tarvix::test
