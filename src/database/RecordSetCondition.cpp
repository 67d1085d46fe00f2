#include "RecordSetCondition.h"

#include "DbError.h"
#include "Dialect.h"
#include "RecordSetValues.h"
#include "TypedTextError.h"
#include "core/FoldPattern.h"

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

struct RecordSetCondition::Matcher::Prepared {
    int column = 0;
    Op op = Op::Equal;
    std::optional<QVariant> wanted; // of a comparison, as wantedValue gives it
    FoldPattern pattern;            // of StartsWith and Contains
};

RecordSetCondition::Matcher::Matcher(const RecordSetCondition& condition, const QVector<RecordSetColumn>& columns)
{
    for (const Term& term : condition.m_terms) {
        Prepared p;
        p.column = columnOf(columns, term.column);
        p.op = term.op;
        if (isPattern(term.op)) {
            const QString part = term.value.toString();
            p.pattern = term.op == Op::StartsWith ? FoldPattern::startsWith(part) : FoldPattern::contains(part);
        } else if (term.op != Op::IsNull && term.op != Op::IsNotNull) {
            p.wanted = wantedValue(columns.at(p.column), term);
        }
        m_terms.append(std::move(p));
    }
}

RecordSetCondition::Matcher::~Matcher() = default;

bool RecordSetCondition::Matcher::matches(const RecordSetRowView& row) const
{
    for (const Prepared& term : m_terms) {
        const bool valueNull = row.isNull(term.column);
        switch (term.op) {
        case Op::IsNull:
            if (!valueNull)
                return false;
            continue;
        case Op::IsNotNull:
            if (valueNull)
                return false;
            continue;
        case Op::StartsWith:
        case Op::Contains: {
            if (valueNull)
                return false;
            const std::optional<QByteArrayView> utf8 = row.utf8(term.column);
            if (!(utf8 ? term.pattern.matchesUtf8(*utf8) : term.pattern.matches(row.value(term.column).toString())))
                return false;
            continue;
        }
        default:
            break;
        }
        if (!term.wanted)
            return false;
        if (RecordSetValues::isNull(*term.wanted)) {
            if (term.op == Op::Equal && !valueNull)
                return false;
            if (term.op == Op::NotEqual && valueNull)
                return false;
            if (term.op != Op::Equal && term.op != Op::NotEqual)
                return false;
            continue;
        }
        if (valueNull)
            return false;
        const int c = RecordSetValues::compare(row.value(term.column), *term.wanted);
        bool kept = false;
        switch (term.op) {
        case Op::Equal:
            kept = c == 0;
            break;
        case Op::NotEqual:
            kept = c != 0;
            break;
        case Op::Less:
            kept = c < 0;
            break;
        case Op::LessOrEqual:
            kept = c <= 0;
            break;
        case Op::Greater:
            kept = c > 0;
            break;
        case Op::GreaterOrEqual:
            kept = c >= 0;
            break;
        default:
            break;
        }
        if (!kept)
            return false;
    }
    return true;
}

bool RecordSetCondition::matches(const QVector<RecordSetColumn>& columns, const QVector<QVariant>& values) const
{
    return Matcher(*this, columns).matches(RecordSetRowView(columns, values));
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
