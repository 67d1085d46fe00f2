#pragma once

#include "database/Database.h"

namespace tarvix::db::procedures {

// Return_Error: the common database's text for a grid data-error number, or Null when it has
// none. It never fails its caller: a missing table or a closed connection also gives Null.
QVariant Return_Error(const Database& common, const QString& source, int errorNumber);

// The same text, but a failed read throws DbError, for callers that tell a failure apart.
QVariant ErrorMessageText(const Database& common, int errorNumber);

} // namespace tarvix::db::procedures
