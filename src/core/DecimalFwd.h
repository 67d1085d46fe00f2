#pragma once

// The name of the exact decimal type, for a header that only names it (a parameter, a return
// value, a reference): such a header need not include core/Decimal.h, so that touching the type
// rebuilds only the files that compute with it.

namespace tarvix {
class Decimal;
} // namespace tarvix
