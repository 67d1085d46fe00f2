#pragma once

#include "database/Database.h"

#include <QVariant>

namespace tarvix::entries {

// Rule (docs/rules.md, "An entry is suspensive as its kind is"): an import entry is under a
// suspensive operation, and so followed in the registers of suspended declarations, exactly
// when its operation kind (Fel_Import) is one: OP_SUSPENSIVA of the entry is 1 when the kind of
// that code is suspensive and a customs operation, else 0. An entry without a kind, or with a
// code that the kinds do not hold, is not suspensive. The entry editor, the single take-over
// and the package take-over all set the flag through this function. `db` is the common
// database or a firm's (which reaches the kinds by their plain name). Throws DbError when the
// kinds cannot be read.
int suspensiveFlagOfKind(const db::Database& db, const QVariant& kindCode);

} // namespace tarvix::entries
