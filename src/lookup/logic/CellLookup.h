#pragma once

#include "LookupRequest.h"
#include "LookupRow.h"

#include <optional>

namespace tarvix::lookup {

// The check of a code typed into a document grid's cell, without a window: runs the request
// (table mode: its SELECT on the firm or the common database; tariff mode: the code's tariff row
// at the date on the common database, tariffRowAt), and when a row is found copies it into the
// target row (LookupCopy) and sets the found text; when none is found sets the not-found text
// and writes nothing. Only the first row found is used. A failed query, a field or column the
// copy lacks, a preference the tariff lacks, a stored rate that is no number end it with the
// error (cells written before stay written, resultText keeps its earlier text).
class CellLookup {
public:
    // True when found.
    static bool run(LookupRequest& request);

    // The first row a table-mode request finds, or nothing.
    static std::optional<LookupRow> find(const LookupRequest& request);
};

} // namespace tarvix::lookup
