#pragma once

#include "database/DocumentKeys.h"

#include <QDate>

namespace tarvix {

// The term extension of a suspended declaration: its key and its present term (none: empty).
struct TermExtensionRequest {
    static constexpr char window[] = "Frm_Prelungire_Termen";

    db::DeclarationKey declaration;
    QDate term;
};

} // namespace tarvix
