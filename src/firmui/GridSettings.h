#pragma once

#include "widgets/PrintGridPreview.h"

namespace tarvix {

struct AppState;

// What the grids take from the application state: the row colours of the settings and the
// names printed in the footer of a grid printout.
struct GridSettings {
    // Makes the settings' row colours the colours of every grid created from now on.
    static void applyColours(const AppState& state);
    // Print options with the login name and the vendor's contact for a window's printout.
    static ui::PrintGridOptions printOptions(const AppState& state, const QString& windowCaption,
                                             const QString& pageHeader);
    // The printout of a list window: its caption in capitals as the page header, landscape,
    // margins of 500 and 200 twips, 80 % zoom, footer tabs of 9.
    static ui::PrintGridOptions listPrintOptions(const AppState& state, const QString& windowCaption);
};

} // namespace tarvix
