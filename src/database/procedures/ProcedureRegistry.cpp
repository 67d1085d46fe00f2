/*
 * Keeps procedures under lower-cased names and runs them by name inside a transaction. Both add
 * overloads end in one kind of entry, so call treats them alike.
 */
#include "ProcedureRegistry.h"

#include "AllProcedures.h"
#include "ProcedureParameters.h"
#include "database/DbError.h"
#include "database/TransactionGuard.h"

namespace tarvix::db {

ProcedureRegistry& ProcedureRegistry::instance()
{
    // Filled inside the initializer of a function-local static, so the first caller already sees
    // every procedure registered.
    static ProcedureRegistry registry = [] {
        ProcedureRegistry r;
        registerAllProcedures(r);
        return r;
    }();
    return registry;
}

void ProcedureRegistry::add(const QString& name, int parameterCount, Procedure procedure)
{
    // Adding a name again, in whatever case, replaces the earlier entry.
    m_entries.insert(name.toLower(), Entry{name, parameterCount, std::move(procedure)});
}

void ProcedureRegistry::add(const QString& name, int parameterCount, ReadingProcedure procedure)
{
    // The name is captured by value because the wrapper outlives this call.
    add(name, parameterCount,
        Procedure([name, procedure = std::move(procedure)](const Database& db, QVariantList& params) {
            ProcedureParameters reader(name, params);
            return procedure(db, reader);
        }));
}

bool ProcedureRegistry::contains(const QString& name) const
{
    return m_entries.contains(name.toLower());
}

int ProcedureRegistry::parameterCount(const QString& name) const
{
    // An unknown name gives 0, the same as a procedure without parameters; contains tells them
    // apart.
    return m_entries.value(name.toLower()).parameterCount;
}

ProcedureResult ProcedureRegistry::call(const Database& db, const QString& name, QVariantList params) const
{
    const auto it = m_entries.constFind(name.toLower());
    if (it == m_entries.constEnd())
        throw DbError(QStringLiteral("Procedura stocata %1 nu exista.").arg(name));
    // Lets procedures index up to their declared count; surplus values stay in the list.
    while (params.size() < it->parameterCount)
        params.append(QVariant());
    // An exception from the procedure skips the commit.
    TransactionGuard tx(db);
    ProcedureResult result;
    result.rows = it->procedure(db, params);
    tx.commit();
    result.params = std::move(params);
    return result;
}

} // namespace tarvix::db
