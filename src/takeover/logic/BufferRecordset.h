#pragma once

#include "database/RecordSet.h"

#include <memory>

namespace tarvix::takeover {

// The rows of the external file read last, as the buffer screen keeps them: a disconnected,
// updatable copy of the reader's result with an exact row count. Model column n is field
// n - 1. Edits change the copy only: nothing is ever written back to the user's file.
using BufferRecordset = std::unique_ptr<db::RecordSet>;

} // namespace tarvix::takeover
