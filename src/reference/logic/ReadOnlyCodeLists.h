#pragma once

#include "reference/logic/CodeListRequest.h"

namespace tarvix {

// The read-only code lists the menu opens, each with its query and captions.
struct ReadOnlyCodeLists {
    // The countries ("TARI -").
    static CodeListRequest countries();
    // The preference agreements ("PREFERINTE -").
    static CodeListRequest agreements();
};

} // namespace tarvix
