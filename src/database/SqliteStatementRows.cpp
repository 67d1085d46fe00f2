/*
 * Runs statements that Qt's driver has prepared directly through SQLite's C API. Both entry points
 * build a BoundStatement, which checks the handle and the values, resets the statement, binds the
 * parameters and resets it again on leaving scope; they then step it. Reading takes each field by
 * the type SQLite stored for that value, and the column's declared type decides only whether a
 * text is read as a number. Failures leave as DbError, and the statement itself stays the property
 * of the query that prepared it.
 */
#include "SqliteStatementRows.h"

#include "DbError.h"
#include "DriverValues.h"
#include "EngineDialect.h"
#include "IdentifierSpelling.h"
#include "QueryColumns.h"
#include "TypedTextError.h"

#include <QDateTime>
#include <QHash>
#include <QSqlError>
#include <QUuid>
#include <sqlite3.h>

namespace tarvix::db {

namespace {

// The message is read from the connection, which keeps only its latest error, so this must be
// called before any other call on that connection. The statement must not be null.
[[noreturn]] void fail(sqlite3_stmt* statement, const char* text, QSqlError::ErrorType type, int code)
{
    const QString message = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement)));
    throw DbError::fromDriver(Engine::Sqlite, QSqlError(QString::fromLatin1(text), message, type, QString::number(code)));
}

// A value the driver binds as Null.
bool boundAsNull(const QVariant& value)
{
    // In Qt 6 QVariant::isNull does not ask the value it holds, so a null QString inside a variant
    // passes this test and is caught by the switch.
    if (!value.isValid() || value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        // Only a null string becomes NULL; an empty one that is not null stays an empty text.
        return value.toString().isNull();
    case QMetaType::QByteArray:
        return value.toByteArray().isNull();
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    case QMetaType::QDate:
        return value.toDate().isNull();
    case QMetaType::QTime:
        return !value.toTime().isValid();
    case QMetaType::QUuid:
        return value.toUuid().isNull();
    default:
        return false;
    }
}

int bindUtf16Text(sqlite3_stmt* statement, int i, const QString& text)
{
    // A short text of ASCII is the same bytes in UTF-8, the database's encoding: bound as those,
    // SQLite keeps one copy and has nothing to translate.
    constexpr qsizetype kShortText = 128;
    if (text.size() <= kShortText) {
        char bytes[kShortText];
        qsizetype n = 0;
        for (const QChar c : text) {
            // Stopping early leaves n below the size, which sends the text to the UTF-16 call:
            // "casă" stops at n = 3 of 4.
            if (c.unicode() >= 0x80)
                break;
            bytes[n++] = char(c.unicode());
        }
        // SQLITE_TRANSIENT makes SQLite copy the bytes before the call returns, as the local
        // buffer is gone after it. An empty text binds as an empty text, not NULL, because the
        // pointer is not null.
        if (n == text.size())
            return sqlite3_bind_text(statement, i, bytes, int(n), SQLITE_TRANSIENT);
    }
    // The length is in bytes, two for each UTF-16 unit.
    return sqlite3_bind_text16(statement, i, text.utf16(), int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
}

// A date as the driver binds it, "yyyy-MM-dd" (QVariant's text of a date), written without a
// QString for the years of four digits.
int bindDate(sqlite3_stmt* statement, int i, const QDate& date)
{
    if (date.year() < 1000 || date.year() > 9999)
        return bindUtf16Text(statement, i, date.toString(Qt::ISODate));
    char text[10];
    int at = 0;
    // Digits from the left: 2024 gives 2024/1000 = 2, then 20 % 10 = 0, 202 % 10 = 2 and 2024 % 10
    // = 4.
    for (int divisor = 1000; divisor > 0; divisor /= 10)
        text[at++] = char('0' + date.year() / divisor % 10);
    // Month and day keep two digits, so 7 is written "-07". With the year that fills exactly the
    // ten bytes; no end mark is written, since the length is passed.
    for (const int part : {date.month(), date.day()}) {
        text[at++] = '-';
        text[at++] = char('0' + part / 10);
        text[at++] = char('0' + part % 10);
    }
    return sqlite3_bind_text(statement, i, text, 10, SQLITE_TRANSIENT);
}

// Whether the field's declared type is one of numbers (double, float, real or numeric), whose
// texts DriverValues reads as Decimals; a field of no declared type holds texts as texts.
bool numberField(sqlite3_stmt* statement, int field)
{
    // SQLite gives null for a field that is an expression and not a plain table column.
    const char* declared = sqlite3_column_decltype(statement, field);
    if (!declared || !*declared)
        return false;
    // Letter case is ignored. Only numeric is matched by its start, so "NUMERIC(12,2)" counts,
    // while "double precision" and "integer" do not.
    return qstricmp(declared, "double") == 0 || qstricmp(declared, "float") == 0 || qstricmp(declared, "real") == 0
        || qstrnicmp(declared, "numeric", 7) == 0;
}

// A field's name as fromQuery spells it (quotes taken out, IdentifierSpelling::canonical),
// worked out once per name.
QString fieldName(const char* name)
{
    // One table per thread, so no lock is needed. Entries are not removed: it grows with the
    // number of different field names a thread meets.
    thread_local QHash<QByteArray, QString> spelled;
    const QByteArray key(name);
    if (const auto it = spelled.constFind(key); it != spelled.constEnd())
        return *it;
    return *spelled.insert(key, IdentifierSpelling::canonical(QString::fromUtf8(key).remove(u'"')));
}

} // namespace

namespace {

// The statement of a handle, reset and bound to new values; reset again when it goes.
class BoundStatement {
public:
    BoundStatement(const QVariant& statementHandle, const QVariantList& params)
    {
        // The type name is checked before the cast, because constData points at the stored pointer
        // and a variant of another type would be read as one.
        if (statementHandle.isValid() && qstrcmp(statementHandle.typeName(), "sqlite3_stmt*") == 0)
            m_statement = *static_cast<sqlite3_stmt* const*>(statementHandle.constData());
        if (!m_statement)
            throw DbError(QStringLiteral("Conexiunea la baza de date nu este deschisa."));
        // Done before the reset, so a refused value leaves the statement as it was.
        TypedTextError::checkValues(params);
        // SQLite refuses to bind to a statement that is still being stepped, so the reset comes
        // before the binding.
        if (const int rc = sqlite3_reset(m_statement); rc != SQLITE_OK)
            fail(m_statement, "Unable to reset statement", QSqlError::StatementError, rc);
        // A reset keeps the old bindings, so with too short a list the remaining parameters would
        // silently reuse the values of the previous run.
        if (sqlite3_bind_parameter_count(m_statement) != params.size())
            throw DbError::fromDriver(Engine::Sqlite, QSqlError(QStringLiteral("Parameter count mismatch"),
                                                                QString(), QSqlError::StatementError));
        const EngineDialect& engine = EngineDialect::of(Engine::Sqlite);
        // The list counts from 0 and SQLite's parameters from 1. If a binding fails the destructor
        // does not run, but the statement has not been stepped since its reset.
        for (int i = 0; i < params.size(); ++i)
            if (const int rc = bindAsSqliteDriver(m_statement, i + 1, engine.bindable(params.at(i))); rc != SQLITE_OK)
                fail(m_statement, "Unable to bind parameters", QSqlError::StatementError, rc);
    }
    // As the driver leaves a statement it has finished.
    ~BoundStatement() { sqlite3_reset(m_statement); }
    // A copy's destructor would reset the statement while the other object is still reading it.
    BoundStatement(const BoundStatement&) = delete;
    BoundStatement& operator=(const BoundStatement&) = delete;

    sqlite3_stmt* statement() const { return m_statement; }

    // The next row (true) or the end (false); a failure thrown as the driver's.
    bool step() const
    {
        int rc = sqlite3_step(m_statement);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        // sqlite3_reset returns the code of the step that failed, and that code goes into the
        // error.
        if (rc == SQLITE_ERROR || rc == SQLITE_CONSTRAINT)
            rc = sqlite3_reset(m_statement);
        fail(m_statement, "Unable to fetch row", QSqlError::ConnectionError, rc);
    }

private:
    // Not owned: it is reset here, never finalized.
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace

// The type the variant holds picks the call, and with it the storage type SQLite sees. Nulls are
// sorted out first, so the cases below meet real values only.
int bindAsSqliteDriver(sqlite3_stmt* statement, int i, const QVariant& value)
{
    if (boundAsNull(value))
        return sqlite3_bind_null(statement, i);
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(statement, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(statement, i, value.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, i, value.toDouble());
    // An unsigned int goes as 64 bits because its upper half does not fit an int: 3000000000 stays
    // 3000000000.
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, i, value.toLongLong());
    case QMetaType::QDateTime:
        return bindUtf16Text(statement, i, value.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime:
        return bindUtf16Text(statement, i, value.toTime().toString(u"hh:mm:ss.zzz"));
    case QMetaType::QDate:
        return bindDate(statement, i, value.toDate());
    // Other types, unsigned 64-bit integers among them, are bound as the text QVariant makes of
    // them.
    default:
        return bindUtf16Text(statement, i, value.toString());
    }
}

void sqliteStatementExec(const QVariant& statementHandle, const QVariantList& params)
{
    // One step, as the driver's exec() takes: a write is done by then.
    const BoundStatement bound(statementHandle, params);
    // A row that comes back is not read; the destructor then resets the statement.
    bound.step();
}

ResultSet sqliteStatementRows(const QVariant& statementHandle, const QVariantList& params)
{
    // Comes first because it throws on an unfit handle, so the calls below have a real statement.
    const BoundStatement bound(statementHandle, params);
    sqlite3_stmt* statement = bound.statement();
    const int fields = sqlite3_column_count(statement);
    QStringList names;
    names.reserve(fields);
    for (int i = 0; i < fields; ++i)
        names << fieldName(sqlite3_column_name(statement, i));
    ResultSet rows(names);
    QVector<RecordSetColumn> columns(fields);
    for (int i = 0; i < fields; ++i) {
        columns[i].name = names.at(i);
        // sqlName keeps the spelling SQLite reports, while name holds the one fieldName worked
        // out.
        columns[i].sqlName = QString::fromUtf8(sqlite3_column_name(statement, i));
        const char* declared = sqlite3_column_decltype(statement, i);
        columnKindFromDeclared(declared ? QString::fromUtf8(declared) : QString(), columns[i]);
    }
    rows.setColumns(std::move(columns));
    QVector<bool> numbers;
    while (bound.step()) {
        // Worked out once, at the first row, so a result without rows skips it.
        if (numbers.isEmpty() && fields > 0) {
            numbers.resize(fields);
            for (int i = 0; i < fields; ++i)
                numbers[i] = numberField(statement, i);
        }
        for (int i = 0; i < fields; ++i) {
            // SQLite types each value, not the column, so one column may give an integer in one
            // row and a text in the next.
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_INTEGER:
                rows.addInteger(sqlite3_column_int64(statement, i), true);
                break;
            case SQLITE_FLOAT:
                rows.addReal(sqlite3_column_double(statement, i));
                break;
            case SQLITE_NULL:
                rows.addValue(QVariant(QMetaType::fromType<QString>()));
                break;
            case SQLITE_BLOB:
                // The bytes are copied, since SQLite's pointer holds only until the next step or
                // reset.
                rows.addValue(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, i)),
                                         sqlite3_column_bytes(statement, i)));
                break;
            default: {
                const QByteArrayView text(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)),
                                          sqlite3_column_bytes(statement, i));
                // A text "12.50" in a NUMERIC(12,2) column goes through exactNumber; in a TEXT
                // column, or one without a declared type, it stays a text.
                if (numbers.at(i))
                    rows.addValue(DriverValues::exactNumber(QVariant(QString::fromUtf8(text))));
                else
                    rows.addText(text);
                break;
            }
            }
        }
        rows.endRow();
    }
    return rows;
}

// Answers false for an unfit handle, where BoundStatement throws.
bool sqliteDeclaredNumber(const QVariant& statementHandle, int field)
{
    if (!statementHandle.isValid() || qstrcmp(statementHandle.typeName(), "sqlite3_stmt*") != 0)
        return false;
    auto* statement = *static_cast<sqlite3_stmt* const*>(statementHandle.constData());
    // Fields count from 0. The null and range tests must precede numberField, which checks
    // neither.
    return statement && field >= 0 && field < sqlite3_column_count(statement) && numberField(statement, field);
}

} // namespace tarvix::db
