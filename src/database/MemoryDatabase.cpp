#include "MemoryDatabase.h"

#include "DbError.h"
#include "SqliteFunctions.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

#include <algorithm>

namespace tarvix::db {

namespace {

sqlite3* memoryHandle(const Database& db)
{
    const QVariant v = db.handle().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("Baza de lucru din memorie nu este SQLite."));
    return *static_cast<sqlite3* const*>(v.data());
}

QString quotedName(const QString& name)
{
    QString text = name;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

void checkMemory(sqlite3* handle, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)));
}

// FIRST keeps the first value of its group, LAST the last one; each as its own copy.
struct Kept {
    sqlite3_value* value = nullptr;
};

void firstStep(sqlite3_context* context, int, sqlite3_value** argv)
{
    auto* kept = static_cast<Kept*>(sqlite3_aggregate_context(context, sizeof(Kept) + 1));
    if (!kept)
        return sqlite3_result_error_nomem(context);
    // The extra byte marks a group that has seen its first row.
    auto* seen = reinterpret_cast<char*>(kept + 1);
    if (*seen)
        return;
    *seen = 1;
    kept->value = sqlite3_value_dup(argv[0]);
}

void lastStep(sqlite3_context* context, int, sqlite3_value** argv)
{
    auto* kept = static_cast<Kept*>(sqlite3_aggregate_context(context, sizeof(Kept)));
    if (!kept)
        return sqlite3_result_error_nomem(context);
    sqlite3_value_free(kept->value);
    kept->value = sqlite3_value_dup(argv[0]);
}

void keptFinal(sqlite3_context* context)
{
    auto* kept = static_cast<Kept*>(sqlite3_aggregate_context(context, 0));
    if (!kept || !kept->value)
        return sqlite3_result_null(context);
    sqlite3_result_value(context, kept->value);
    sqlite3_value_free(kept->value);
    kept->value = nullptr;
}

} // namespace

Database openPrivateMemoryDatabase()
{
    static QAtomicInt counter;
    const int number = counter.fetchAndAddRelaxed(1);
    auto impl = std::make_shared<Database::Impl>();
    impl->connectionName = QStringLiteral("tarvix_memory_%1").arg(number);
    impl->engine = Engine::Sqlite;
    impl->databaseName = QStringLiteral("memory");
    // A named in-memory database with a shared cache, so that a read-only connection opened on
    // the same name (ReadOnlySession) sees its tables; the process id keeps the name private.
    impl->storageName = QStringLiteral("file:tarvix_memory_%1_%2?mode=memory&cache=shared")
                            .arg(QCoreApplication::applicationPid())
                            .arg(number);

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), impl->connectionName);
    db.setDatabaseName(impl->storageName);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    if (!db.open()) {
        const QSqlError err = db.lastError();
        Database closer(impl);
        throw DbError::fromDriver(Engine::Sqlite, err);
    }
    registerSqliteFunctions(db);
    return Database(impl);
}

void registerFirstLastAggregates(const Database& db)
{
    sqlite3* handle = memoryHandle(db);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    checkMemory(handle, sqlite3_create_function_v2(handle, "FIRST", 1, flags, nullptr, nullptr, &firstStep, &keptFinal, nullptr));
    checkMemory(handle, sqlite3_create_function_v2(handle, "LAST", 1, flags, nullptr, nullptr, &lastStep, &keptFinal, nullptr));
}

struct MemoryTableWriter::Impl {
    sqlite3* handle = nullptr;
    sqlite3_stmt* insert = nullptr;
    int columns = 0;
    bool open = false;
};

MemoryTableWriter::MemoryTableWriter(const Database& db, const QString& table, const QStringList& columns)
    : m(std::make_unique<Impl>())
{
    m->handle = memoryHandle(db);
    m->columns = int(columns.size());
    QStringList names;
    QStringList marks;
    if (table.contains(QChar(0)) || std::any_of(columns.cbegin(), columns.cend(), [](const QString& c) { return c.contains(QChar(0)); }))
        throw DbError(QStringLiteral("Un nume de tabel sau de coloana contine caracterul NUL."));
    for (const QString& c : columns) {
        names << quotedName(c);
        marks << QStringLiteral("?");
    }
    checkMemory(m->handle, sqlite3_exec(m->handle, "BEGIN", nullptr, nullptr, nullptr));
    m->open = true;
    const QByteArray create =
        (QStringLiteral("CREATE TABLE ") + quotedName(table) + QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(")")).toUtf8();
    checkMemory(m->handle, sqlite3_exec(m->handle, create.constData(), nullptr, nullptr, nullptr));
    const QByteArray insert = (QStringLiteral("INSERT INTO ") + quotedName(table) + QStringLiteral(" VALUES (")
                               + marks.join(QStringLiteral(", ")) + QStringLiteral(")"))
                                  .toUtf8();
    checkMemory(m->handle, sqlite3_prepare_v2(m->handle, insert.constData(), int(insert.size()), &m->insert, nullptr));
}

MemoryTableWriter::~MemoryTableWriter()
{
    if (m->insert)
        sqlite3_finalize(m->insert);
    if (m->open)
        sqlite3_exec(m->handle, "ROLLBACK", nullptr, nullptr, nullptr);
}

void MemoryTableWriter::addRow(const QVector<QVariant>& values)
{
    for (int i = 0; i < m->columns; ++i) {
        const QVariant v = i < values.size() ? values.at(i) : QVariant();
        const int at = i + 1;
        int rc = SQLITE_OK;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(m->insert, at);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(m->insert, at, v.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UChar:
                rc = sqlite3_bind_int64(m->insert, at, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m->insert, at, v.toDouble());
                break;
            case QMetaType::QDate: {
                const QByteArray text = v.toDate().toString(Qt::ISODate).toUtf8();
                rc = sqlite3_bind_text(m->insert, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDateTime: {
                const QByteArray text = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
                rc = sqlite3_bind_text(m->insert, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray text = v.toString().toUtf8();
                rc = sqlite3_bind_text(m->insert, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
            }
        }
        checkMemory(m->handle, rc);
    }
    checkMemory(m->handle, sqlite3_step(m->insert));
    checkMemory(m->handle, sqlite3_reset(m->insert));
}

void MemoryTableWriter::finish()
{
    checkMemory(m->handle, sqlite3_exec(m->handle, "COMMIT", nullptr, nullptr, nullptr));
    m->open = false;
}

} // namespace tarvix::db
