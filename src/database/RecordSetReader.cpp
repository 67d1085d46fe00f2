#include "RecordSetReader.h"

#include "DbError.h"
#include "IdentifierSpelling.h"
#include "RecordSetValues.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

namespace tarvix::db {

namespace {

using Kind = RecordSetColumnKind;

DbError driverErrorOf(Engine engine, const QSqlError& error)
{
    return DbError::fromDriver(engine, error);
}

// SQLite's type affinity rules, with DATE and DATETIME told apart from other numerics.
void kindFromDeclared(const QString& declared, RecordSetColumn& column)
{
    const QString type = declared.trimmed().toUpper();
    if (type.isEmpty())
        return;
    static const QRegularExpression length(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    if (type == QLatin1String("DATE"))
        column.kind = Kind::Date;
    else if (type.startsWith(QLatin1String("DATETIME")) || type.startsWith(QLatin1String("TIMESTAMP")))
        column.kind = Kind::DateTime;
    else if (type.contains(QLatin1String("INT")))
        column.kind = Kind::Integer;
    else if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) || type.contains(QLatin1String("TEXT"))) {
        column.kind = Kind::Text;
        const auto m = length.match(type);
        if (m.hasMatch() && type.contains(QLatin1String("CHAR")))
            column.maxLength = m.captured(1).toInt();
    } else if (type.contains(QLatin1String("BLOB")))
        column.kind = Kind::Blob;
    else if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) || type.contains(QLatin1String("DOUB")))
        column.kind = Kind::Real;
    else if (type.startsWith(QLatin1String("BOOL")))
        column.kind = Kind::Bool;
    else {
        column.kind = Kind::Decimal; // NUMERIC, DECIMAL and the other numeric affinities
        static const QRegularExpression scale(QStringLiteral("\\(\\s*\\d+\\s*,\\s*(\\d+)\\s*\\)"));
        const auto m = scale.match(type);
        if (m.hasMatch())
            column.decimals = m.captured(1).toInt();
    }
}

void kindFromField(const QSqlField& field, RecordSetColumn& column)
{
    constexpr int numericOid = 1700, varcharOid = 1043, bpcharOid = 1042;
    switch (field.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        column.kind = Kind::Integer;
        break;
    case QMetaType::Double:
        column.kind = field.typeID() == numericOid ? Kind::Decimal : Kind::Real;
        if (column.kind == Kind::Decimal && field.precision() >= 0) // the driver's precision is the scale
            column.decimals = field.precision();
        break;
    case QMetaType::QDate:
        column.kind = Kind::Date;
        break;
    case QMetaType::QDateTime:
        column.kind = Kind::DateTime;
        break;
    case QMetaType::Bool:
        column.kind = Kind::Bool;
        break;
    case QMetaType::QByteArray:
        column.kind = Kind::Blob;
        break;
    case QMetaType::QString:
        column.kind = Kind::Text;
        if ((field.typeID() == varcharOid || field.typeID() == bpcharOid) && field.length() > 0)
            column.maxLength = field.length();
        break;
    default:
        break;
    }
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
        db.dialect().bindValues(*m_query, params);
        if (!m_query->exec())
            throw driverErrorOf(m_engine, m_query->lastError());
    }
    m_driver = DriverValues(m_query->record());
}

RecordSetReader::~RecordSetReader() = default;

QVector<RecordSetColumn> RecordSetReader::describe() const
{
    const QSqlRecord record = m_query->record();
    sqlite3_stmt* statement = nullptr;
    if (m_engine == Engine::Sqlite) {
        const QVariant handle = m_query->result()->handle();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0)
            statement = *static_cast<sqlite3_stmt* const*>(handle.constData());
    }
    QVector<RecordSetColumn> columns(record.count());
    for (int i = 0; i < record.count(); ++i) {
        RecordSetColumn& column = columns[i];
        column.sqlName = record.fieldName(i);
        column.name = IdentifierSpelling::canonical(column.sqlName);
        if (statement) {
            const char* declared = sqlite3_column_decltype(statement, i);
            kindFromDeclared(declared ? QString::fromUtf8(declared) : QString(), column);
        } else {
            kindFromField(record.field(i), column);
        }
    }
    return columns;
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
