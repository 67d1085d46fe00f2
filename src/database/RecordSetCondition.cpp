#include "RecordSetCondition.h"

#include "DbError.h"
#include "Dialect.h"
#include "RecordSetValues.h"
#include "TypedTextError.h"
#include "core/TextFold.h"

#include <optional>

#include <stdexcept>

namespace tarvix::db {

namespace {

using Op = RecordSetCondition::Op;

bool isPattern(Op op)
{
    return op == Op::StartsWith || op == Op::Contains;
}

// The value a comparison term compares with, in the column's type: Null for a Null value or
// one that reads as Null in that type (a blank text for a number), nothing when it does not
// convert (the term then matches no row). A text is never Null: an empty text stays a text.
std::optional<QVariant> wantedValue(const RecordSetColumn& column, const RecordSetCondition::Term& term)
{
    if (RecordSetValues::isNull(term.value))
        return QVariant();
    QVariant value;
    try {
        value = RecordSetValues::coerce(column, term.value);
    } catch (const DbError&) {
        return std::nullopt;
    }
    if (RecordSetValues::isNull(value))
        return QVariant();
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return QVariant(QStringLiteral("")); // bound as '' rather than as NULL
    return value;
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
        return term.op == Op::StartsWith ? TextFold::startsWith(text, part) : TextFold::contains(text, part);
    }
    default:
        break;
    }
    const std::optional<QVariant> wanted = wantedValue(column, term);
    if (!wanted)
        return false;
    if (RecordSetValues::isNull(*wanted)) {
        if (term.op == Op::Equal)
            return valueNull;
        if (term.op == Op::NotEqual)
            return !valueNull;
        return false;
    }
    if (valueNull)
        return false;
    const int c = RecordSetValues::compare(value, *wanted);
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
    for (const Term& term : m_terms) {
        columnOf(columns, term.column);
        if (term.value.typeId() == QMetaType::QString)
            TypedTextError::check(term.value.toString());
    }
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
        if (term.op == Op::IsNull) {
            parts << expr + QStringLiteral(" IS NULL");
            continue;
        }
        if (term.op == Op::IsNotNull) {
            parts << expr + QStringLiteral(" IS NOT NULL");
            continue;
        }
        if (isPattern(term.op)) {
            const QString text = Dialect::escapeLike(term.value.toString());
            parts << dialect.likeInsensitive(expr);
            params << (term.op == Op::StartsWith ? text + QLatin1Char('%') : QLatin1Char('%') + text + QLatin1Char('%'));
            continue;
        }
        const std::optional<QVariant> value = wantedValue(column, term);
        if (!value) {
            parts << QStringLiteral("1=0"); // a value of another type matches nothing
            continue;
        }
        if (RecordSetValues::isNull(*value)) {
            if (term.op == Op::Equal)
                parts << expr + QStringLiteral(" IS NULL");
            else if (term.op == Op::NotEqual)
                parts << expr + QStringLiteral(" IS NOT NULL");
            else
                parts << QStringLiteral("1=0"); // an ordering comparison with Null is never true
            continue;
        }
        static const char* const ops[] = {" = ?", " <> ?", " < ?", " <= ?", " > ?", " >= ?"};
        const bool text = column.kind == RecordSetColumnKind::Text;
        parts << (text ? dialect.caseInsensitiveText(expr) : expr) + QLatin1String(ops[int(term.op)]);
        params << *value;
    }
    return parts.join(QStringLiteral(" AND "));
}

int columnOf(const QVector<RecordSetColumn>& columns, const QString& name)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    throw std::out_of_range("unknown field " + name.toStdString());
}

int requireColumn(const QVector<RecordSetColumn>& columns, const QString& name)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    throw std::invalid_argument("the result has no column " + name.toStdString());
}

} // namespace tarvix::db
