#pragma once

#include <QString>
#include <QVariantList>

namespace tarvix {

struct AppState;

// What the tariff browser opens on: the query of one level with its bound values (a drill-down
// binds the parent's code), whether the rows carry a note shown under the grid and which field
// (1-based) holds it, and the level shown (1, 2, 4, 6 or 8).
struct TariffBrowserRequest {
    QString sql;
    QVariantList params;
    bool showNotes = false;
    int notesColumn = 0;
    int level = 0;

    // The values the main menu hands over through the application state (a whole level: no
    // bound values).
    static TariffBrowserRequest fromAppState(const AppState& state);
    // Writes the hand-over values back, so that the state names the level on show.
    void writeTo(AppState& state) const;
};

} // namespace tarvix
