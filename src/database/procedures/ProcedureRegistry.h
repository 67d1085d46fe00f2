#pragma once

#include "database/Database.h"

#include <QHash>
#include <QVariantList>
#include <functional>

namespace tarvix::db {

class ProcedureParameters;

// What a procedure call gives back: its result rows and its parameters after the call
// (output parameters hold their new values).
struct ProcedureResult {
    ResultSet rows;
    QVariantList params;
};

// The server-side procedures, registered under their exact names for callers that get a
// procedure name from data (the report catalogue). Names are looked up without regard to case.
// Each procedure runs inside one transaction (a savepoint when one is open).
class ProcedureRegistry {
public:
    using Procedure = std::function<ResultSet(const Database& db, QVariantList& params)>;
    // A procedure that reads its parameters through the one reader (ProcedureParameters.h),
    // which names the procedure in its refusals.
    using ReadingProcedure = std::function<ResultSet(const Database& db, ProcedureParameters& params)>;

    static ProcedureRegistry& instance();

    void add(const QString& name, int parameterCount, Procedure procedure);
    void add(const QString& name, int parameterCount, ReadingProcedure procedure);
    bool contains(const QString& name) const;
    int parameterCount(const QString& name) const;

    // Runs a procedure with positional parameters; missing ones are passed as Null.
    // Throws DbError for an unknown name or a failed call.
    ProcedureResult call(const Database& db, const QString& name, QVariantList params = {}) const;

private:
    struct Entry {
        QString name;
        int parameterCount = 0;
        Procedure procedure;
    };
    QHash<QString, Entry> m_entries; // by lower-case name
};

} // namespace tarvix::db
