#pragma once

#include <QString>

namespace tarvix::db {

class SchemaOwner;

// The parts of schema steps that the program does itself, because SQL would not do them
// exactly on both engines (SQLite multiplies reals). A step's script names one on a line of its
// own, "-- @program <name>"; the installer runs it at that point of the script, in the step's
// transaction, with the schema owner's rights. An unknown name is a DbError, and the step is
// rolled back.
void runSchemaProgram(const QString& name, const SchemaOwner& owner);

} // namespace tarvix::db
