#pragma once

#include "database/DocumentList.h"

namespace tarvix::entries {

// The list of import entries under the selection's year and goods kind.
struct EntryListRequest {
    static constexpr char window[] = "Frm_Lista_Intrari";

    db::DocumentListFilter filter;
};

} // namespace tarvix::entries
