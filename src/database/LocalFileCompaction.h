#pragma once

#include <QString>

namespace tarvix::db {

// Compacts the local SQLite file folder/fileName in place: VACUUM INTO the temporary copy
// folder/"BackupOf"+fileName (a leftover copy of an earlier run is deleted first), then the
// copy replaces the original in one rename. The original is never removed before its compacted
// copy is complete; on any failure it stays as it was and DbError is thrown (nativeCode holds
// the SQLite result code).
void compactLocalFile(const QString& fileName, const QString& folder);

} // namespace tarvix::db
