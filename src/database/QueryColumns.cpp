#include "QueryColumns.h"

#include "IdentifierSpelling.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

namespace tarvix::db {

// SQLite's type affinity rules, with DATE and DATETIME told apart from other numerics.
void columnKindFromDeclared(const QString& declared, RecordSetColumn& column)
{
    const QString type = declared.trimmed().toUpper();
    if (type.isEmpty())
        return;
    static const QRegularExpression length(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    if (type == QLatin1String("DATE"))
        column.kind = RecordSetColumnKind::Date;
    else if (type.startsWith(QLatin1String("DATETIME")) || type.startsWith(QLatin1String("TIMESTAMP")))
        column.kind = RecordSetColumnKind::DateTime;
    else if (type.contains(QLatin1String("INT")))
        column.kind = RecordSetColumnKind::Integer;
    else if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) || type.contains(QLatin1String("TEXT"))) {
        column.kind = RecordSetColumnKind::Text;
        const auto m = length.match(type);
        if (m.hasMatch() && type.contains(QLatin1String("CHAR")))
            column.maxLength = m.captured(1).toInt();
    } else if (type.contains(QLatin1String("BLOB")))
        column.kind = RecordSetColumnKind::Blob;
    else if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) || type.contains(QLatin1String("DOUB")))
        column.kind = RecordSetColumnKind::Real;
    else if (type.startsWith(QLatin1String("BOOL")))
        column.kind = RecordSetColumnKind::Bool;
    else {
        column.kind = RecordSetColumnKind::Decimal; // NUMERIC, DECIMAL and the other numeric affinities
        static const QRegularExpression scale(QStringLiteral("\\(\\s*\\d+\\s*,\\s*(\\d+)\\s*\\)"));
        const auto m = scale.match(type);
        if (m.hasMatch())
            column.decimals = m.captured(1).toInt();
    }
}

namespace {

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
        column.kind = RecordSetColumnKind::Integer;
        break;
    case QMetaType::Double:
        column.kind = field.typeID() == numericOid ? RecordSetColumnKind::Decimal : RecordSetColumnKind::Real;
        if (column.kind == RecordSetColumnKind::Decimal && field.precision() >= 0) // the driver's precision is the scale
            column.decimals = field.precision();
        break;
    case QMetaType::QDate:
        column.kind = RecordSetColumnKind::Date;
        break;
    case QMetaType::QDateTime:
        column.kind = RecordSetColumnKind::DateTime;
        break;
    case QMetaType::Bool:
        column.kind = RecordSetColumnKind::Bool;
        break;
    case QMetaType::QByteArray:
        column.kind = RecordSetColumnKind::Blob;
        break;
    case QMetaType::QString:
        column.kind = RecordSetColumnKind::Text;
        if ((field.typeID() == varcharOid || field.typeID() == bpcharOid) && field.length() > 0)
            column.maxLength = field.length();
        break;
    default:
        break;
    }
}

} // namespace

QVector<RecordSetColumn> describeColumns(const QSqlQuery& query, Engine engine)
{
    const QSqlRecord record = query.record();
    sqlite3_stmt* statement = nullptr;
    if (engine == Engine::Sqlite) {
        const QVariant handle = query.result()->handle();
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
            columnKindFromDeclared(declared ? QString::fromUtf8(declared) : QString(), column);
        } else {
            kindFromField(record.field(i), column);
        }
    }
    return columns;
}

} // namespace tarvix::db
