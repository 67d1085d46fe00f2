#pragma once

#include "database/DocumentKeys.h"

#include <QDate>
#include <QString>

namespace tarvix::declarations {

// "Generare SAD" on the entry list: the declaration group of the selected entry, taken once.
// The window generates this group whatever the list selects later; a request for another group
// loads the window again for it.
struct ImportSadRequest {
    static constexpr char window[] = "Frm_Genereaza_SAD";

    db::DvGroupKey group;
    bool perDocument = false;  // CumulPeDoc
    QString Document_Numar;    // the selected entry's document: the invoice of the attached documents
    QDate Document_Data;
    QString Doc_Precedent;     // "Z-952-" and the entry's transport document
    bool renumberShown = true; // false once goods of the declaration were consumed
};

// "Generare SAD" on the delivery list: the export declaration of the selected closed delivery.
struct ExportSadRequest {
    static constexpr char window[] = "Frm_Genereaza_SAD_Export";

    db::DeclarationKey declaration;
};

} // namespace tarvix::declarations
