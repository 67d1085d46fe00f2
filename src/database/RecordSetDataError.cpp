#include "RecordSetDataError.h"

#include <QHash>

namespace tarvix::db {

namespace {

int postgresNumber(const DbError& error)
{
    static const QHash<QString, int> codes = {
        {QStringLiteral("23503"), RecordSetDataError::Reference},
        {QStringLiteral("23514"), RecordSetDataError::Reference},
        {QStringLiteral("23502"), RecordSetDataError::NotNull},
        {QStringLiteral("22001"), RecordSetDataError::TooLong},
        {QStringLiteral("22P02"), RecordSetDataError::WrongType},
        {QStringLiteral("22007"), RecordSetDataError::WrongType},
        {QStringLiteral("22008"), RecordSetDataError::WrongType},
        {QStringLiteral("22003"), RecordSetDataError::WrongType},
        {QStringLiteral("42804"), RecordSetDataError::WrongType},
    };
    if (error.nativeCode() == QLatin1String("23505")) {
        // Primary keys carry PostgreSQL's default constraint name "<table>_pkey".
        return error.message().contains(QLatin1String("_pkey\"")) ? RecordSetDataError::UniqueKey
                                                                    : RecordSetDataError::UniqueIndex;
    }
    return codes.value(error.nativeCode(), 0);
}

int sqliteNumber(const DbError& error)
{
    // Extended result codes, as the driver reports them.
    switch (error.nativeCode().toInt()) {
    case 1555: // SQLITE_CONSTRAINT_PRIMARYKEY
    case 2579: // SQLITE_CONSTRAINT_ROWID
        return RecordSetDataError::UniqueKey;
    case 2067: // SQLITE_CONSTRAINT_UNIQUE
        return RecordSetDataError::UniqueIndex;
    case 787:  // SQLITE_CONSTRAINT_FOREIGNKEY
    case 275:  // SQLITE_CONSTRAINT_CHECK
        return RecordSetDataError::Reference;
    case 1299: // SQLITE_CONSTRAINT_NOTNULL
        return RecordSetDataError::NotNull;
    case 20:   // SQLITE_MISMATCH
    case 3091: // SQLITE_CONSTRAINT_DATATYPE (strict tables)
        return RecordSetDataError::WrongType;
    default:
        break;
    }
    // Plain result codes: the message names the constraint kind.
    const QString& text = error.message();
    if (text.contains(QLatin1String("UNIQUE constraint failed")))
        return RecordSetDataError::UniqueIndex;
    if (text.contains(QLatin1String("FOREIGN KEY constraint failed")) || text.contains(QLatin1String("CHECK constraint failed")))
        return RecordSetDataError::Reference;
    if (text.contains(QLatin1String("NOT NULL constraint failed")))
        return RecordSetDataError::NotNull;
    if (text.contains(QLatin1String("datatype mismatch")))
        return RecordSetDataError::WrongType;
    return 0;
}

} // namespace

int RecordSetDataError::numberOf(Engine engine, const DbError& error)
{
    return engine == Engine::Postgres ? postgresNumber(error) : sqliteNumber(error);
}

void RecordSetDataError::raise(Engine engine, const DbError& error)
{
    const int number = numberOf(engine, error);
    if (number == 0)
        throw error;
    RecordSetDataError data(number, error.message(), error.nativeCode());
    data.setDetail(error.detail());
    throw data;
}

} // namespace tarvix::db
