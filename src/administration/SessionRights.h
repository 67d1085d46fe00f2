#pragma once

#include "database/Database.h"

namespace tarvix::admin {

// Whether the login of a connection may change data in its database: on PostgreSQL the right
// to create in the database's schema, which full logins have and read-only logins lack; on
// SQLite a file the operating-system user may write.
class SessionRights {
public:
    static bool canWrite(const db::Database& db);
    // canWrite, or the refusal shown to the user and false. A connection that is not open
    // is reported too.
    static bool requireWrite(const db::Database& db);
};

} // namespace tarvix::admin
