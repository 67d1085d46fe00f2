#pragma once

namespace tarvix::db {

// The two database engines a server can run on.
enum class Engine { Sqlite, Postgres };

} // namespace tarvix::db
