#include "RecordSetSql.h"

#include "Dialect.h"
#include "RecordSetValues.h"

#include <stdexcept>

namespace tarvix::db {

namespace {

// The caller's text without trailing blanks and semicolons, so that it nests.
QString nestable(QString sql)
{
    while (!sql.isEmpty() && (sql.back().isSpace() || sql.back() == QLatin1Char(';')))
        sql.chop(1);
    return sql;
}

} // namespace

RecordSetSql::RecordSetSql(const Dialect& dialect, const QString& sql, const QVariantList& params)
    : m_dialect(dialect), m_sql(nestable(sql)), m_params(params)
{
}

void RecordSetSql::setCondition(const RecordSetCondition& condition)
{
    condition.check(m_columns);
    m_condition = condition;
}

void RecordSetSql::setOrder(const QList<RecordSetSortKey>& order)
{
    for (const RecordSetSortKey& key : order)
        columnOf(m_columns, key.column);
    m_order = order;
}

QString RecordSetSql::column(int index) const
{
    return m_dialect.quoteIdentifier(m_columns.at(index).sqlName);
}

QString RecordSetSql::ordered(int index) const
{
    const QString c = column(index);
    return m_columns.at(index).kind == RecordSetColumnKind::Text ? m_dialect.caseInsensitiveText(c) : c;
}

QString RecordSetSql::derived() const
{
    return QStringLiteral("SELECT * FROM (") + m_sql + QStringLiteral(") rs_q");
}

QString RecordSetSql::where(QVariantList& params, const QString& extra) const
{
    params = m_params;
    QStringList parts;
    if (!m_condition.isEmpty())
        parts << m_condition.toSql(m_columns, m_dialect, params);
    if (!extra.isEmpty())
        parts << extra;
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

QVector<RecordSetSql::Term> RecordSetSql::totalOrder() const
{
    QVector<Term> terms;
    QVector<bool> used(m_columns.size(), false);
    for (const RecordSetSortKey& key : m_order) {
        const int c = columnOf(m_columns, key.column);
        if (!used[c])
            terms.append(Term{c, key.descending});
        used[c] = true;
    }
    for (int c : m_tieBreak) {
        if (!used[c])
            terms.append(Term{c, false});
        used[c] = true;
    }
    return terms;
}

QString RecordSetSql::orderBy(bool total) const
{
    QStringList parts;
    if (total) {
        for (const Term& t : totalOrder())
            parts << m_dialect.orderTerm(ordered(t.column), t.descending);
    } else {
        for (const RecordSetSortKey& key : m_order)
            parts << m_dialect.orderTerm(ordered(columnOf(m_columns, key.column)), key.descending);
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

RecordSetStatement RecordSetSql::describe() const
{
    return {derived() + QStringLiteral(" LIMIT 0"), m_params};
}

RecordSetStatement RecordSetSql::count() const
{
    RecordSetStatement s;
    s.sql = QStringLiteral("SELECT COUNT(*) FROM (") + m_sql + QStringLiteral(") rs_q") + where(s.params);
    return s;
}

RecordSetStatement RecordSetSql::whole() const
{
    if (m_condition.isEmpty() && m_order.isEmpty())
        return {m_sql, m_params};
    RecordSetStatement s;
    s.sql = derived() + where(s.params) + orderBy(false);
    return s;
}

RecordSetStatement RecordSetSql::page(int offset, int limit) const
{
    RecordSetStatement s;
    s.sql = derived() + where(s.params) + orderBy(true) + m_dialect.limitOffset();
    s.params << limit << offset;
    return s;
}

RecordSetStatement RecordSetSql::from(int offset) const
{
    RecordSetStatement s;
    s.sql = derived() + where(s.params) + orderBy(true) + m_dialect.offsetOnly();
    s.params << offset;
    return s;
}

RecordSetStatement RecordSetSql::countBefore(const QVector<QVariant>& values) const
{
    // Lexicographic "comes before" over the total order, nested so that it stays linear:
    // b1 OR (e1 AND (b2 OR (e2 AND (...)))). Nulls come first ascending and last descending.
    const QVector<Term> terms = totalOrder();
    QVariantList termParams;
    QString before;
    for (int i = int(terms.size()) - 1; i >= 0; --i) {
        const Term& t = terms.at(i);
        const QString c = ordered(t.column);
        const QVariant v = values.value(t.column);
        const bool isNull = RecordSetValues::isNull(v);
        QString b;
        QVariantList bParams;
        if (isNull)
            b = t.descending ? c + QStringLiteral(" IS NOT NULL") : QStringLiteral("1=0");
        else if (t.descending)
            b = c + QStringLiteral(" > ?"), bParams << v;
        else
            b = QStringLiteral("(") + c + QStringLiteral(" IS NULL OR ") + c + QStringLiteral(" < ?)"), bParams << v;
        if (before.isEmpty()) {
            before = b;
            termParams = bParams;
        } else {
            QString e;
            QVariantList eParams;
            if (isNull)
                e = c + QStringLiteral(" IS NULL");
            else
                e = c + QStringLiteral(" = ?"), eParams << v;
            before = QStringLiteral("(%1 OR (%2 AND %3))").arg(b, e, before);
            termParams = bParams + eParams + termParams;
        }
    }
    if (before.isEmpty())
        before = QStringLiteral("1=0");
    RecordSetStatement s;
    s.sql = QStringLiteral("SELECT COUNT(*) FROM (") + m_sql + QStringLiteral(") rs_q") + where(s.params, before);
    s.params += termParams;
    return s;
}

RecordSetStatement RecordSetSql::matching(const QVector<int>& columns, const QVector<QVariant>& values) const
{
    QStringList parts;
    QVariantList extra;
    for (int i = 0; i < columns.size(); ++i) {
        const QVariant v = values.value(i);
        if (RecordSetValues::isNull(v)) {
            parts << column(columns.at(i)) + QStringLiteral(" IS NULL");
        } else {
            parts << column(columns.at(i)) + QStringLiteral(" = ?");
            extra << v;
        }
    }
    RecordSetStatement s;
    s.sql = derived() + where(s.params, parts.join(QStringLiteral(" AND ")));
    s.params += extra;
    return s;
}

RecordSetStatement RecordSetSql::sum(int columnIndex) const
{
    RecordSetStatement s;
    s.sql = QStringLiteral("SELECT CAST(SUM(%1) AS TEXT) FROM (").arg(column(columnIndex)) + m_sql + QStringLiteral(") rs_q")
            + where(s.params);
    return s;
}

} // namespace tarvix::db
