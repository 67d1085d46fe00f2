#include "RecordSetCondition.h"

#include "DbError.h"
#include "Dialect.h"
#include "RecordSetValues.h"

#include <stdexcept>

namespace tarvix::db {

namespace {

using Op = RecordSetCondition::Op;

int columnOf(const QVector<RecordSetColumn>& columns, const QString& name)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    throw std::out_of_range("unknown field " + name.toStdString());
}

bool isPattern(Op op)
{
    return op == Op::StartsWith || op == Op::Contains;
}

bool termMatches(const RecordSetColumn& column, const RecordSetCondition::Term& term, const QVariant& value)
{
    const bool valueNull = RecordSetValues::isNull(value);
    switch (term.op) {
    case Op::IsNull:
        return valueNull;
    case Op::IsNotNull:
        return !valueNull;
    case Op::StartsWith:
    case Op::Contains: {
        if (valueNull)
            return false;
        const QString text = value.toString();
        const QString part = term.value.toString();
        return term.op == Op::StartsWith ? text.startsWith(part, Qt::CaseInsensitive)
                                         : text.contains(part, Qt::CaseInsensitive);
    }
    default:
        break;
    }
    if (RecordSetValues::isNull(term.value)) {
        if (term.op == Op::Equal)
            return valueNull;
        if (term.op == Op::NotEqual)
            return !valueNull;
        return false;
    }
    if (valueNull)
        return false;
    QVariant wanted;
    try {
        wanted = RecordSetValues::coerce(column, term.value);
    } catch (const DbError&) {
        return false;
    }
    const int c = RecordSetValues::compare(value, wanted);
    switch (term.op) {
    case Op::Equal:
        return c == 0;
    case Op::NotEqual:
        return c != 0;
    case Op::Less:
        return c < 0;
    case Op::LessOrEqual:
        return c <= 0;
    case Op::Greater:
        return c > 0;
    case Op::GreaterOrEqual:
        return c >= 0;
    default:
        return false;
    }
}

} // namespace

RecordSetCondition& RecordSetCondition::andWhere(const QString& column, Op op, const QVariant& value)
{
    m_terms.append(Term{column, op, value});
    return *this;
}

RecordSetCondition& RecordSetCondition::andWhere(const RecordSetCondition& other)
{
    m_terms.append(other.m_terms);
    return *this;
}

void RecordSetCondition::check(const QVector<RecordSetColumn>& columns) const
{
    for (const Term& term : m_terms)
        columnOf(columns, term.column);
}

bool RecordSetCondition::matches(const QVector<RecordSetColumn>& columns, const QVector<QVariant>& values) const
{
    for (const Term& term : m_terms) {
        const int c = columnOf(columns, term.column);
        if (!termMatches(columns.at(c), term, values.value(c)))
            return false;
    }
    return true;
}

QString RecordSetCondition::toSql(const QVector<RecordSetColumn>& columns, const Dialect& dialect, QVariantList& params) const
{
    if (m_terms.isEmpty())
        return QStringLiteral("1=1");
    QStringList parts;
    for (const Term& term : m_terms) {
        const RecordSetColumn& column = columns.at(columnOf(columns, term.column));
        const QString expr = dialect.quoteIdentifier(column.sqlName);
        if (term.op == Op::IsNull || ((term.op == Op::Equal) && RecordSetValues::isNull(term.value))) {
            parts << expr + QStringLiteral(" IS NULL");
            continue;
        }
        if (term.op == Op::IsNotNull || ((term.op == Op::NotEqual) && RecordSetValues::isNull(term.value))) {
            parts << expr + QStringLiteral(" IS NOT NULL");
            continue;
        }
        if (isPattern(term.op)) {
            const QString text = Dialect::escapeLike(term.value.toString());
            parts << dialect.likeInsensitive(expr);
            params << (term.op == Op::StartsWith ? text + QLatin1Char('%') : QLatin1Char('%') + text + QLatin1Char('%'));
            continue;
        }
        if (RecordSetValues::isNull(term.value)) {
            parts << QStringLiteral("1=0"); // an ordering comparison with Null is never true
            continue;
        }
        QVariant value;
        try {
            value = RecordSetValues::coerce(column, term.value);
        } catch (const DbError&) {
            parts << QStringLiteral("1=0"); // a value of another type matches nothing
            continue;
        }
        static const char* const ops[] = {" = ?", " <> ?", " < ?", " <= ?", " > ?", " >= ?"};
        parts << expr + QLatin1String(ops[int(term.op)]);
        params << value;
    }
    return parts.join(QStringLiteral(" AND "));
}

} // namespace tarvix::db
