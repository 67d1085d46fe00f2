#include "RecordSetReader.h"

#include "DbError.h"
#include "EngineDialect.h"
#include "IdentifierSpelling.h"
#include "QueryColumns.h"
#include "RecordSetValues.h"
#include "ResultSet.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace tarvix::db {

namespace {

using Kind = RecordSetColumnKind;

DbError driverErrorOf(Engine engine, const QSqlError& error)
{
    return DbError::fromDriver(engine, error);
}

} // namespace

RecordSetReader::RecordSetReader(const Database& db, const QString& sql, const QVariantList& params)
    : m_query(std::make_unique<QSqlQuery>(db.handle())), m_engine(db.engine())
{
    if (!db.isOpen())
        throw DbError(QStringLiteral("Conexiunea la baza de date nu este deschisa."));
    m_query->setForwardOnly(true);
    if (params.isEmpty()) {
        if (!m_query->exec(sql))
            throw driverErrorOf(m_engine, m_query->lastError());
    } else {
        if (!m_query->prepare(sql))
            throw driverErrorOf(m_engine, m_query->lastError());
        db.engineDialect().bindValues(*m_query, params);
        if (!m_query->exec())
            throw driverErrorOf(m_engine, m_query->lastError());
    }
    m_driver = DriverValues(*m_query);
}

RecordSetReader::~RecordSetReader() = default;

QVector<RecordSetColumn> RecordSetReader::describe() const
{
    return describeColumns(*m_query, m_engine);
}

namespace {

// The table a plain SELECT of one table reads (as written, without quotes), or empty.
QString singleTableOf(const QString& sql)
{
    static const QRegularExpression word(QStringLiteral("\\b(SELECT|FROM|JOIN|UNION|INTERSECT|EXCEPT|GROUP|WINDOW)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    int selects = 0, froms = 0;
    for (auto it = word.globalMatch(sql); it.hasNext();) {
        const QString w = it.next().captured(1).toUpper();
        if (w == QLatin1String("SELECT"))
            ++selects;
        else if (w == QLatin1String("FROM"))
            ++froms;
        else
            return {};
    }
    if (selects != 1 || froms != 1)
        return {};
    static const QRegularExpression from(
        QStringLiteral("\\bFROM\\s+\"?([A-Za-z_][A-Za-z0-9_]*)\"?(?:\\s+(?:AS\\s+)?(?!WHERE\\b|ORDER\\b|LIMIT\\b)[A-Za-z_]\\w*)?"
                       "\\s*(?:(?:WHERE|ORDER|LIMIT)\\b.*)?;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = from.match(sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

QVector<int> RecordSetReader::tableKey(const Database& db, const QString& sql) const
{
    const QString table = singleTableOf(sql);
    if (table.isEmpty())
        return {};
    const QSqlRecord record = m_query->record();
    const QVariant handle = m_query->result()->handle();
    // Where each column comes from: its table column's name (SQLite) or number (PostgreSQL).
    QVector<QString> names(record.count());
    QVector<int> numbers(record.count(), 0);
    quint32 tableOid = 0;
    if (m_engine == Engine::Sqlite) {
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
            return {};
        sqlite3_stmt* statement = *static_cast<sqlite3_stmt* const*>(handle.constData());
        for (int i = 0; i < record.count(); ++i) {
            const char* origin = sqlite3_column_table_name(statement, i);
            if (!origin)
                continue; // computed
            if (QString::fromUtf8(origin).compare(table, Qt::CaseInsensitive) != 0)
                return {};
            names[i] = QString::fromUtf8(sqlite3_column_origin_name(statement, i));
        }
        const ResultSet key = db.query(
            QStringLiteral("SELECT name, \"notnull\", type FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"), {table});
        QVector<int> positions;
        for (int r = 0; r < key.rowCount(); ++r) {
            const bool neverNull = key.value(r, 1).toInt() == 1
                || (key.rowCount() == 1 && key.value(r, 2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0);
            int found = -1;
            for (int i = 0; i < names.size() && found < 0; ++i)
                if (names.at(i).compare(key.value(r, 0).toString(), Qt::CaseInsensitive) == 0)
                    found = i;
            if (!neverNull || found < 0)
                return {};
            positions << found;
        }
        return positions;
    }
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_result*") != 0)
        return {};
    const PGresult* result = *static_cast<const PGresult* const*>(handle.constData());
    if (!result)
        return {};
    for (int i = 0; i < record.count(); ++i) {
        const Oid origin = PQftable(result, i);
        if (origin == InvalidOid)
            continue; // computed
        if (tableOid != 0 && origin != tableOid)
            return {};
        tableOid = origin;
        numbers[i] = PQftablecol(result, i);
    }
    if (tableOid == 0)
        return {};
    // Primary key columns are never Null on PostgreSQL.
    const ResultSet key = db.query(
        QStringLiteral("SELECT a.attnum FROM pg_catalog.pg_index i "
                       "JOIN pg_catalog.pg_class c ON c.oid = i.indrelid "
                       "JOIN pg_catalog.pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY (i.indkey) "
                       "WHERE i.indrelid = CAST(CAST(? AS TEXT) AS oid) AND i.indisprimary AND lower(c.relname) = lower(?)"),
        {QString::number(tableOid), table});
    QVector<int> positions;
    for (int r = 0; r < key.rowCount(); ++r) {
        const int at = int(numbers.indexOf(key.value(r, 0).toInt()));
        if (at < 0)
            return {};
        positions << at;
    }
    return positions;
}

bool RecordSetReader::next()
{
    return m_query->next();
}

QVector<QVariant> RecordSetReader::values(const QVector<RecordSetColumn>& columns) const
{
    QVector<QVariant> out(columns.size());
    for (int i = 0; i < columns.size(); ++i)
        out[i] = RecordSetValues::fromDriver(columns.at(i), m_driver.value(*m_query, i));
    return out;
}

QVariant RecordSetReader::raw(int field) const
{
    return m_driver.value(*m_query, field);
}

} // namespace tarvix::db
