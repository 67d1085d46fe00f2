#pragma once

#include "Database.h"

namespace tarvix::db {

// Opens a local SQLite file of the installation (the settings file, the customs value
// declaration work file, a parcel). With createIfMissing false a missing file is an error.
Database openLocalFile(const QString& path, bool createIfMissing = false);

} // namespace tarvix::db
