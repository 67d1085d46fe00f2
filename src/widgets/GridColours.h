#pragma once

#include <QtGlobal>

namespace tarvix::ui {

// The row colours of a grid, as 0x00BBGGRR values: alternating back colours of the even
// (first, third, ...) and odd rows, and the colours of the current row.
struct GridColours {
    quint32 evenRowBack = 0x00FFFFFF;
    quint32 oddRowBack = 0x00FFFFFF;
    quint32 highlightBack = 0x00800000; // dark blue
    quint32 highlightFore = 0x00FFFFFF;
    bool alternating = true;

    // The colours a new grid starts with. The start-up sets them once from the settings
    // (EvenRowBackColor, OddRowBackColor, HighlightRowBackColor, HighlightRowForeColor).
    static GridColours applicationDefault() { return defaultRef(); }
    static void setApplicationDefault(const GridColours& colours) { defaultRef() = colours; }

private:
    static GridColours& defaultRef()
    {
        static GridColours colours;
        return colours;
    }
};

// Text colour of the columns a user must fill.
constexpr quint32 kRequiredColumnColor = 0x00FF0000;

} // namespace tarvix::ui
