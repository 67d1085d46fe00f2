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
};

} // namespace tarvix
