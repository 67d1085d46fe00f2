#pragma once

#include <QString>

namespace tarvix {

// The read-only code list on one query of the common database (program text, no user input):
// the window's caption and the caption of the description column (the code column is "COD").
struct CodeListRequest {
    static constexpr char window[] = "Frm_Lista_tabele";

    QString sql;
    QString caption;
    QString descriptionCaption;
};

} // namespace tarvix
