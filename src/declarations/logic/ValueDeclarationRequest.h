#pragma once

#include "database/DocumentKeys.h"

#include <optional>

namespace tarvix::declarations {

// Opens the value declaration's first page (Frm_Pagini_Prima). With a group (the entry list's
// "DVV") the window first fills the work file for it; without one (back from the complementary
// pages) it shows what the file holds.
struct ValueDeclarationRequest {
    static constexpr char window[] = "Frm_Pagini_Prima";
    std::optional<db::DvGroupKey> group;
};

} // namespace tarvix::declarations
