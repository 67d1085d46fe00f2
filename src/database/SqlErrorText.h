#pragma once

#include "Database.h"

namespace tarvix::db {

// The text a grid shows for one of its data errors, built from the common database's message
// for the error number. Never throws: a failure gives "EROARE NEDETERMINABILA".
QString SqlErrorText(const Database& common, int errorNumber, const QString& source, const QString& description);

} // namespace tarvix::db
