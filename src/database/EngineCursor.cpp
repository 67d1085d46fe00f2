/*
 * Runs one SELECT on the raw connection handle borrowed from Qt's driver and reads fields straight
 * from the engine's own result. The constructor checks the values, then prepares the statement on
 * SQLite or sends it on PostgreSQL; next() moves to a row, and the field readers look at that row,
 * so they need a next() that returned true. A cursor holds one of the two engine structs, whose
 * destructor frees what the engine keeps. A streamed PostgreSQL read occupies the connection, so
 * it registers a callback that reads the remaining rows into memory when another statement needs
 * it.
 */
#include "EngineCursor.h"
#include "SqliteStatementRows.h"

#include "DbError.h"
#include "EngineDialect.h"
#include "Dialect.h"
#include "DriverValues.h"
#include "TypedTextError.h"
#include "core/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace tarvix::db {

namespace {

// The driver's handle of the connection, by the type name Qt gives it ("sqlite3*", and PGconn's
// own name, "pg_conn*").
template <typename Handle>
Handle* driverHandle(const Database& db, const char* typeName)
{
    // The variant holds the handle pointer itself, so its data is read as a pointer to that
    // pointer. The type name is compared first because the cast below checks nothing.
    const QVariant v = db.handle().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), typeName) != 0)
        throw DbError(QStringLiteral("Conexiunea la baza de date nu este deschisa."));
    Handle* handle = *static_cast<Handle* const*>(v.constData());
    if (!handle)
        throw DbError(QStringLiteral("Conexiunea la baza de date nu este deschisa."));
    return handle;
}

QByteArray bindText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
    case QMetaType::QTime:
        return value.toTime().toString(Qt::ISODateWithMs).toUtf8();
    default:
        return value.toString().toUtf8();
    }
}

// PostgreSQL's type numbers of the fields read here; any other number of the system's own range
// is a type Qt's driver converts in its own way, so such a statement is not read here.
constexpr Oid boolOid = 16, int8Oid = 20, int2Oid = 21, int4Oid = 23, textOid = 25, float4Oid = 700,
              float8Oid = 701, bpcharOid = 1042, varcharOid = 1043, dateOid = 1082, numericOid = 1700, nameOid = 19,
              byteaOid = 17;
constexpr Oid firstUserOid = 16384; // types of extensions (citext) and of the schema: texts to Qt

QVariant exactDigits(QByteArrayView digits)
{
    return DriverValues::exactNumber(QVariant(QString::fromLatin1(digits)));
}

} // namespace

QString numberedPlaceholders(const QString& sql)
{
    QString out;
    QChar quote;
    int n = 0;
    for (const QChar c : sql) {
        // A doubled quote inside a literal closes and reopens it, so the state is right again at
        // the next character. Thus "a = ? AND b = '?'" becomes "a = $1 AND b = '?'".
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('?')) {
            out += QStringLiteral("$%1").arg(++n);
            continue;
        }
        out += c;
    }
    out = out.trimmed();
    while (out.endsWith(QLatin1Char(';')))
        out = out.chopped(1).trimmed();
    return out;
}

// ---- SQLite --------------------------------------------------------------------------------

struct EngineCursor::Sqlite {
    sqlite3* handle = nullptr;
    sqlite3_stmt* statement = nullptr;
    ~Sqlite() { sqlite3_finalize(statement); }

    // Takes the message from the connection, where the next SQLite call may replace it, so it runs
    // right after the failed call.
    [[noreturn]] void fail(int code) const
    {
        const QString message = QString::fromUtf8(sqlite3_errmsg(handle));
        throw DbError::fromDriver(Engine::Sqlite, QSqlError(QStringLiteral("Unable to execute statement"), message,
                                                            QSqlError::StatementError, QString::number(code)));
    }

    void bind(int i, const QVariant& value)
    {
        if (const int rc = bindAsSqliteDriver(statement, i, value); rc != SQLITE_OK)
            fail(rc);
    }
};

// ---- PostgreSQL ----------------------------------------------------------------------------

struct EngineCursor::Postgres {
    PGconn* connection = nullptr;
    PGresult* result = nullptr;
    bool streamed = false;
    bool running = false; // rows still to come from the server (streamed)
    // Whether the connection was outside a transaction when the read began; the destructor may
    // cancel only then.
    bool idleBefore = false;
    // Index within result: a whole read counts up from -1, before the first row, while a streamed
    // read stays at 0 because each result holds one row.
    int row = -1;
    int rows = 0;
    QVector<Oid> types;
    // A streamed read settled before its end, because another statement was to run on the
    // connection: its remaining rows (and the failure that ended them, if one did), read ahead.
    QList<PGresult*> pending;
    PGresult* pendingFailure = nullptr;
    Database db; // the connection the read holds (Database::holdStream)

    ~Postgres()
    {
        // Comes first: the callback given to holdStream() refers to this object, which is about to
        // go.
        if (streamed)
            db.releaseStream(this);
        for (PGresult* r : std::as_const(pending))
            PQclear(r);
        if (pendingFailure)
            PQclear(pendingFailure);
        if (result)
            PQclear(result);
        if (!running)
            return;
        // Rows left unread: outside a transaction the statement is cancelled (its error goes
        // with it); inside one, cancelling would fail the transaction, so the rest is read.
        if (idleBefore) {
            if (PGcancel* cancel = PQgetCancel(connection)) {
                char error[256];
                PQcancel(cancel, error, sizeof error);
                PQfreeCancel(cancel);
            }
        }
        // libpq accepts no new command until PQgetResult has returned null, so the connection is
        // drained even after a cancel.
        while (PGresult* rest = PQgetResult(connection))
            PQclear(rest);
    }

    // Takes over the failed result: state and message are copied out before it is cleared, because
    // both point into it. With a null result, as when sending failed, the message comes from the
    // connection. A running read is drained before the throw, so the connection can take another
    // statement and the destructor has nothing left to cancel.
    [[noreturn]] void fail(PGresult* failed)
    {
        const char* state = failed ? PQresultErrorField(failed, PG_DIAG_SQLSTATE) : nullptr;
        const QString message = QString::fromUtf8(failed ? PQresultErrorMessage(failed) : PQerrorMessage(connection));
        const QString code = QString::fromLatin1(state ? state : "");
        if (failed)
            PQclear(failed);
        if (running) {
            running = false;
            while (PGresult* rest = PQgetResult(connection))
                PQclear(rest);
        }
        throw DbError::fromDriver(Engine::Postgres, QSqlError(QStringLiteral("Unable to create query"), message,
                                                              QSqlError::StatementError, code));
    }

    void takeTypes()
    {
        types.resize(PQnfields(result));
        for (int i = 0; i < types.size(); ++i)
            types[i] = PQftype(result, i);
    }

    // Reads the rest of a streamed read off the connection, so that another statement can run
    // on it; the rows are then given from memory.
    void settle()
    {
        // Each row arrives as its own result and is kept; the closing result, with no rows, ends
        // the loop. A failure is stored rather than thrown, because this runs on behalf of another
        // statement. With three rows unread and then an error, next() succeeds three times and
        // throws on the fourth call.
        while (running) {
            PGresult* got = PQgetResult(connection);
            const ExecStatusType status = got ? PQresultStatus(got) : PGRES_TUPLES_OK;
            if (status == PGRES_SINGLE_TUPLE) {
                pending.append(got);
                continue;
            }
            if (status == PGRES_TUPLES_OK) {
                if (got)
                    PQclear(got);
            } else {
                pendingFailure = got;
            }
            while (PGresult* rest = PQgetResult(connection))
                PQclear(rest);
            running = false;
        }
    }

    bool next()
    {
        if (!streamed) {
            if (row + 1 >= rows)
                return false;
            ++row;
            return true;
        }
        // Frees the previous row, which ends the life of views returned by bytes(). What follows
        // keeps the server's order: rows read ahead, then the failure that came after them, then
        // the live connection.
        if (result) {
            PQclear(result);
            result = nullptr;
        }
        if (!pending.isEmpty()) {
            result = pending.takeFirst();
            if (types.isEmpty())
                takeTypes();
            row = 0;
            return true;
        }
        if (pendingFailure) {
            PGresult* failed = pendingFailure;
            pendingFailure = nullptr;
            fail(failed);
        }
        if (!running)
            return false;
        // Waits for the next result. A null one is treated as the normal end, like the closing
        // PGRES_TUPLES_OK.
        PGresult* got = PQgetResult(connection);
        const ExecStatusType status = got ? PQresultStatus(got) : PGRES_TUPLES_OK;
        if (status == PGRES_SINGLE_TUPLE) {
            result = got;
            if (types.isEmpty())
                takeTypes();
            row = 0;
            return true;
        }
        if (status != PGRES_TUPLES_OK)
            fail(got);
        if (got)
            PQclear(got);
        while (PGresult* rest = PQgetResult(connection))
            PQclear(rest);
        running = false;
        return false;
    }
};

// ---- the cursor ----------------------------------------------------------------------------

EngineCursor::EngineCursor(const Database& db, const QString& sql, const QVariantList& params, Fetch fetch)
{
    if (!db.isOpen())
        throw DbError(QStringLiteral("Conexiunea la baza de date nu este deschisa."));
    TypedTextError::checkValues(params);
    if (db.engine() == Engine::Sqlite) {
        // Once m_sqlite owns the struct, its destructor finalizes the statement even when a later
        // step of this constructor throws.
        m_sqlite = std::make_unique<Sqlite>();
        m_sqlite->handle = driverHandle<sqlite3>(db, "sqlite3*");
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(m_sqlite->handle, text.constData(), int(text.size()), &m_sqlite->statement,
                                          nullptr);
        if (rc != SQLITE_OK)
            m_sqlite->fail(rc);
        for (int i = 0; i < params.size(); ++i)
            m_sqlite->bind(i + 1, db.engineDialect().bindable(params.at(i)));
        return;
    }

    m_postgres = std::make_unique<Postgres>();
    Postgres& pg = *m_postgres;
    pg.connection = driverHandle<PGconn>(db, "pg_conn*");
    pg.streamed = fetch == Fetch::Streamed;
    // Read before sending, since a running command changes the status to active.
    pg.idleBefore = PQtransactionStatus(pg.connection) == PQTRANS_IDLE;
    const QByteArray text = numberedPlaceholders(sql).toUtf8();
    // Typed as Qt's driver writes them into its statements: numbers and flags typed, texts and
    // dates left for the server to infer from where they stand.
    QVector<QByteArray> values(params.size());
    // Points into values, which is sized in advance and must outlive the call that sends it. A
    // pointer left null is an SQL NULL, and type 0 lets the server infer the type.
    QVector<const char*> pointers(params.size(), nullptr);
    QVector<Oid> types(params.size(), 0);
    QVector<int> lengths(params.size(), 0);
    QVector<int> formats(params.size(), 0);
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& value = params.at(i);
        if (!value.isValid() || value.isNull())
            continue;
        switch (value.typeId()) {
        case QMetaType::Bool:
            values[i] = value.toBool() ? "t" : "f";
            types[i] = boolOid;
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: {
            const qlonglong n = value.toLongLong();
            values[i] = QByteArray::number(n);
            // The value picks the type, not the variant's own width: 2147483647 is sent as int4,
            // 2147483648 as int8.
            types[i] = n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max() ? int4Oid : int8Oid;
            break;
        }
        case QMetaType::Double:
        case QMetaType::Float:
            // The shortest digits that read back as the same double, so a double 0.1 is sent as
            // "0.1" and not with its binary tail.
            values[i] = QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
            types[i] = numericOid;
            break;
        case QMetaType::QByteArray:
            values[i] = value.toByteArray();
            types[i] = byteaOid;
            // Binary format: the bytes go unescaped and their length is taken from lengths, which
            // libpq ignores for text values.
            formats[i] = 1;
            break;
        default:
            if (value.metaType() == QMetaType::fromType<Decimal>()) {
                values[i] = value.value<Decimal>().toString().toLatin1();
                types[i] = numericOid;
            } else {
                values[i] = bindText(value);
            }
            break;
        }
        // Taken only now that values[i] has its final content; assigning it again could leave the
        // pointer dangling.
        pointers[i] = values.at(i).constData();
        lengths[i] = int(values.at(i).size());
    }
    if (!pg.streamed) {
        // The last argument, 0, asks for results as text, which integer(), real() and value() rely
        // on when they parse fields.
        PGresult* got = PQexecParams(pg.connection, text.constData(), int(params.size()), types.constData(),
                                     pointers.constData(), lengths.constData(), formats.constData(), 0);
        if (!got || PQresultStatus(got) != PGRES_TUPLES_OK)
            pg.fail(got);
        pg.result = got;
        pg.rows = PQntuples(got);
        pg.takeTypes();
        return;
    }
    if (!PQsendQueryParams(pg.connection, text.constData(), int(params.size()), types.constData(), pointers.constData(),
                           lengths.constData(), formats.constData(), 0))
        pg.fail(nullptr);
    // Set only once the statement is under way, so that fail() and the destructor do not wait for
    // results that never come.
    pg.running = true;
    // Has to follow the send directly, before the first PQgetResult; otherwise libpq gathers the
    // whole result in memory.
    PQsetSingleRowMode(pg.connection);
    pg.db = db;
    db.holdStream(&pg, [&pg] { pg.settle(); });
}

EngineCursor::~EngineCursor() = default;

// One column of another kind is enough to refuse the whole statement on PostgreSQL. SQLite is
// always accepted, as each of its values carries its own storage class.
bool EngineCursor::readsAsEngine(const Database& db, const QVector<RecordSetColumn>& columns)
{
    if (db.engine() == Engine::Sqlite)
        return true;
    using Kind = RecordSetColumnKind;
    for (const RecordSetColumn& c : columns)
        if (c.kind != Kind::Text && c.kind != Kind::Integer && c.kind != Kind::Decimal && c.kind != Kind::Real
            && c.kind != Kind::Date && c.kind != Kind::Bool)
            return false;
    return true;
}

// On a streamed PostgreSQL read this is 0 until next() has given the first row, because the types
// come with it; a whole read and SQLite know it from the start.
int EngineCursor::fieldCount() const
{
    if (m_sqlite)
        return sqlite3_column_count(m_sqlite->statement);
    return int(m_postgres->types.size());
}

bool EngineCursor::next()
{
    if (m_postgres)
        return m_postgres->next();
    const int rc = sqlite3_step(m_sqlite->statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        m_sqlite->fail(sqlite3_extended_errcode(m_sqlite->handle));
    return false;
}

// On SQLite the answer belongs to the value, so one column may be Integer in one row and Text in
// the next, and Number, Date and Flag do not occur. On PostgreSQL the column's type decides and
// only Null varies by row; a type not listed counts as Text.
EngineCursor::Type EngineCursor::type(int field) const
{
    if (m_sqlite) {
        switch (sqlite3_column_type(m_sqlite->statement, field)) {
        case SQLITE_INTEGER:
            return Type::Integer;
        case SQLITE_FLOAT:
            return Type::Real;
        case SQLITE_TEXT:
            return Type::Text;
        case SQLITE_BLOB:
            return Type::Blob;
        default:
            return Type::Null;
        }
    }
    const Postgres& pg = *m_postgres;
    if (PQgetisnull(pg.result, pg.row, field))
        return Type::Null;
    switch (pg.types.at(field)) {
    case boolOid:
        return Type::Flag;
    case int2Oid:
    case int4Oid:
    case int8Oid:
        return Type::Integer;
    case float4Oid:
    case float8Oid:
    case numericOid:
        return Type::Number;
    case dateOid:
        return Type::Date;
    case byteaOid:
        return Type::Blob;
    default:
        return Type::Text;
    }
}

qint64 EngineCursor::integer(int field) const
{
    if (m_sqlite)
        return sqlite3_column_int64(m_sqlite->statement, field);
    const char* text = PQgetvalue(m_postgres->result, m_postgres->row, field);
    if (m_postgres->types.at(field) == boolOid)
        return text[0] == 't' ? 1 : 0;
    return QByteArrayView(text, PQgetlength(m_postgres->result, m_postgres->row, field)).toLongLong();
}

double EngineCursor::real(int field) const
{
    if (m_sqlite)
        return sqlite3_column_double(m_sqlite->statement, field);
    return QByteArrayView(PQgetvalue(m_postgres->result, m_postgres->row, field)).toDouble();
}

QByteArrayView EngineCursor::bytes(int field) const
{
    if (m_sqlite) {
        sqlite3_stmt* s = m_sqlite->statement;
        // The pointer is fetched before the length: sqlite3_column_text may convert the value, and
        // sqlite3_column_bytes then measures the converted form.
        const void* data = sqlite3_column_type(s, field) == SQLITE_BLOB ? sqlite3_column_blob(s, field)
                                                                        : static_cast<const void*>(sqlite3_column_text(s, field));
        return QByteArrayView(static_cast<const char*>(data), sqlite3_column_bytes(s, field));
    }
    return QByteArrayView(PQgetvalue(m_postgres->result, m_postgres->row, field),
                          PQgetlength(m_postgres->result, m_postgres->row, field));
}

bool EngineCursor::isWide(int field) const
{
    return m_sqlite || m_postgres->types.at(field) == int8Oid;
}

QVariant EngineCursor::value(int field) const
{
    const Type t = type(field);
    if (m_sqlite) {
        switch (t) {
        case Type::Integer:
            return QVariant(qlonglong(integer(field)));
        case Type::Real:
            return QVariant(real(field));
        case Type::Text:
            return QVariant(QString::fromUtf8(bytes(field)));
        case Type::Blob:
            return QVariant(bytes(field).toByteArray());
        default:
            return QVariant(QMetaType::fromType<QString>());
        }
    }
    const Oid oid = m_postgres->types.at(field);
    // A null still carries the column's type, so a caller can tell a missing number from a missing
    // text.
    if (t == Type::Null) {
        switch (oid) {
        case boolOid:
            return QVariant(QMetaType::fromType<bool>());
        case int8Oid:
            return QVariant(QMetaType::fromType<qlonglong>());
        case int2Oid:
        case int4Oid:
            return QVariant(QMetaType::fromType<int>());
        case float4Oid:
        case float8Oid:
        case numericOid:
            return QVariant(QMetaType::fromType<double>());
        case dateOid:
            return QVariant(QMetaType::fromType<QDate>());
        default:
            return QVariant(QMetaType::fromType<QString>());
        }
    }
    switch (t) {
    case Type::Flag:
        return QVariant(integer(field) != 0);
    case Type::Integer:
        return oid == int8Oid ? QVariant(qlonglong(integer(field))) : QVariant(int(integer(field)));
    case Type::Number:
        // Goes from digits to decimal without a double: "12.500000" becomes 12.5, and text that is
        // no number, such as "NaN", comes back as text.
        return exactDigits(bytes(field));
    case Type::Date:
        return QVariant(QDate::fromString(QString::fromLatin1(bytes(field)), Qt::ISODate));
    default:
        return QVariant(QString::fromUtf8(bytes(field)));
    }
}

} // namespace tarvix::db
