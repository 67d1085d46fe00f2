#include "ColumnSearchQuery.h"

#include "TrailingOrderBy.h"

#include "database/Dialect.h"

#include "database/RecordSet.h"
#include "database/RecordSetReader.h"
#include "database/RecordSetSql.h"
#include "database/TypedTextError.h"

#include <stdexcept>

namespace tarvix::lookup {

namespace {

// The caller's text without trailing blanks and semicolons, so that it nests.
QString nestable(QString sql)
{
    while (!sql.isEmpty() && (sql.back().isSpace() || sql.back() == QLatin1Char(';')))
        sql.chop(1);
    return sql;
}

// The name without the brackets of the form "[name]".
QString bareName(QString column)
{
    column = column.trimmed();
    if (column.size() >= 2 && column.front() == QLatin1Char('[') && column.back() == QLatin1Char(']'))
        column = column.mid(1, column.size() - 2);
    return column;
}

// The fields of the source's result.
QVector<db::RecordSetColumn> resultColumns(const db::Database& db, const db::RecordSetOptions& source)
{
    const db::RecordSetStatement describe = db::RecordSetSql(db.dialect(), source.sql, source.params).describe();
    const db::RecordSetReader reader(db, describe.sql, describe.params);
    return reader.describe();
}

// The driver's spelling of one of the result's fields.
QString resultField(const QVector<db::RecordSetColumn>& columns, const QString& column)
{
    const QString wanted = bareName(column);
    for (const db::RecordSetColumn& c : columns)
        if (c.name.compare(wanted, Qt::CaseInsensitive) == 0 || c.sqlName.compare(wanted, Qt::CaseInsensitive) == 0)
            return c.sqlName;
    throw std::invalid_argument("the search column is no field of the result: " + column.toStdString());
}

QString contains(const QString& part)
{
    return QLatin1Char('%') + db::Dialect::escapeLike(part) + QLatin1Char('%');
}

} // namespace

QList<QStringList> ColumnSearchQuery::patterns(ColumnSearchMode mode, const QString& text)
{
    switch (mode) {
    case ColumnSearchMode::Exact:
        return {{db::Dialect::escapeLike(text)}};
    case ColumnSearchMode::BeginsWith:
        return {{db::Dialect::escapeLike(text) + QLatin1Char('%')}};
    case ColumnSearchMode::Contains:
        return {{contains(text)}};
    case ColumnSearchMode::Advanced:
        break;
    }
    if (!text.contains(QLatin1Char('+')) && !text.contains(QLatin1Char('-')))
        return {{contains(text)}};
    QList<QStringList> groups;
    for (const QString& group : text.split(QLatin1Char('+'))) {
        QStringList alternatives;
        for (const QString& part : group.split(QLatin1Char('-')))
            alternatives << contains(part.trimmed());
        groups << alternatives;
    }
    return groups;
}

db::RecordSetOptions ColumnSearchQuery::compose(const db::Database& db, const db::RecordSetOptions& source,
                                                const QString& column, ColumnSearchMode mode, const QString& text)
{
    db::TypedTextError::check(text);
    const QVector<db::RecordSetColumn> columns = resultColumns(db, source);
    const QString term = db.dialect().likeInsensitive(db.dialect().quoteIdentifier(resultField(columns, column)));
    db::RecordSetOptions result = source;
    QStringList groups;
    for (const QStringList& alternatives : patterns(mode, text)) {
        QStringList terms;
        for (const QString& pattern : alternatives) {
            terms << term;
            result.params << pattern;
        }
        groups << (terms.size() == 1 ? terms.first() : QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    }
    // The source's closing ORDER BY goes after the condition when it names the result's own
    // columns; any other ordering stays inside the derived table.
    QString inner = nestable(source.sql);
    QString order;
    if (const auto clause = TrailingOrderBy::split(inner)) {
        if (const auto outer = clause->around(columns, db.dialect())) {
            inner = clause->head();
            order = *outer;
        }
    }
    result.sql = QStringLiteral("SELECT * FROM (") + inner + QStringLiteral(") cs_src WHERE ")
                 + groups.join(QStringLiteral(" AND ")) + order;
    return result;
}

std::unique_ptr<db::RecordSet> ColumnSearchQuery::open(const db::Database& db, const db::RecordSetOptions& source,
                                                       const QString& column, ColumnSearchMode mode, const QString& text)
{
    return db::RecordSet::open(db, compose(db, source, column, mode, text));
}

} // namespace tarvix::lookup
