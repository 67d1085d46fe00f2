#pragma once

#include "database/DocumentKeys.h"
#include "database/RecordSet.h"

#include <memory>

namespace tarvix::entries {

// The lines of one import declaration group (its entries whatever their declaration number, as
// the declaration file reads them) with their gross mass, the one column that can be changed,
// also in a validated entry (GrossMassRecords::open). In the order of the declaration's
// articles, then of the entries and their positions.
struct GrossMassRecords {
    enum Field {
        DocumentNumar,
        DocumentData,
        CodMagazie,
        CodIntrare,
        DocumentPozitia,
        ArtDv,
        CodMaPf,
        Denumire,
        Net,
        Brut,
        Count
    };

    // Throws DbError.
    static std::unique_ptr<db::RecordSet> open(const db::Database& firm, const db::DvGroupKey& group);
};

// Rule (gross mass): a line's gross mass (Brut, kg) enters no value, duty, weight share or stock;
// it is declared in the import declaration file (A16) and summed in the footers. So it can be
// typed or corrected at any time, after the entry's validation too, while every other column of
// a validated line stays as it was. A mass is never negative; an empty one is allowed (not known
// yet), and the declaration file is then refused naming the line.
bool grossMassAccepted(const QVariant& mass);

} // namespace tarvix::entries
