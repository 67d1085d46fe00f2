#pragma once

#include <QString>
#include <QVariantList>

namespace tarvix {

// What the tariff browser opens on: the query of one level with its bound values (a drill-down
// binds the parent's code), whether the rows carry a note shown under the grid and which field
// (1-based) holds it, the level shown (1, 2, 4, 6 or 8) and the window's caption.
struct TariffBrowserRequest {
    static constexpr char window[] = "Frm_HS";

    QString sql;
    QVariantList params;
    bool showNotes = false;
    int notesColumn = 0;
    int level = 0;
    QString caption;
};

} // namespace tarvix
