#include "TagFilter.h"

#include "core/Decimal.h"
#include "core/TypedDate.h"
#include "database/Dialect.h"
#include "database/TypedTextError.h"

#include <QRegularExpression>

namespace tarvix::entries {

namespace {

bool criterionBlank(const QString& text)
{
    return text.isEmpty() || text == QLatin1String(" ");
}

// Table and column names come from the program, never from a user; still only plain
// (optionally table-qualified) names reach the SQL text.
void requirePlainName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (!plain.match(name).hasMatch())
        throw std::invalid_argument("no plain column name: " + name.toStdString());
}

void prependTerm(TagFilter& filter, const QString& sql, const QVariant& value, const QString& text)
{
    filter.condition.sql = sql + QStringLiteral(" AND ") + filter.condition.sql;
    filter.condition.params.prepend(value);
    filter.conditionText = text + QStringLiteral(" AND ") + filter.conditionText;
}

} // namespace

QDate criterionDate(const QString& text)
{
    return dateAsTyped(text);
}

void addCriterion(const db::Dialect& dialect, TagFilter& filter, QChar kind, const QString& column, const QString& text)
{
    requirePlainName(column);
    if (kind == u'T') {
        db::TypedTextError::check(text);
        prependTerm(filter, column + QStringLiteral(" = ?"), text,
                    column + QStringLiteral(" = ") + dialect.textLiteral(text));
    } else if (kind == u'N') {
        const std::optional<Decimal> number = Decimal::fromString(text.trimmed());
        if (!number)
            throw CriterionError(column.toStdString());
        prependTerm(filter, column + QStringLiteral(" = ?"), number->toVariant(),
                    column + QStringLiteral(" = ") + number->toString());
    } else if (kind == u'D') {
        const QDate date = criterionDate(text);
        if (!date.isValid())
            throw CriterionError(column.toStdString());
        prependTerm(filter, column + QStringLiteral(" = ?"), date,
                    column + QStringLiteral(" = ") + dialect.dateLiteral(date));
    }
}

TagFilter buildTagFilter(const db::Dialect& dialect, const QList<CriterionBox>& boxes, const QString& start,
                         const QString& end, const QString& periodColumn)
{
    TagFilter filter;
    for (const CriterionBox& box : boxes) {
        if (box.tag.size() < 3 || criterionBlank(box.text))
            continue;
        const QChar kind = box.tag.at(0);
        if (kind != u'T' && kind != u'N' && kind != u'D')
            continue;
        addCriterion(dialect, filter, kind, box.tag.mid(2) + QStringLiteral(".") + box.column, box.text);
    }
    // The boxes' conditions each end in " AND "; the last one loses it unless the period follows.
    QStringList periodTerms;
    QStringList periodTexts;
    const auto periodBound = [&](const QString& text, const char* op) {
        if (criterionBlank(text))
            return;
        const QDate date = criterionDate(text);
        if (!date.isValid())
            throw CriterionError(periodColumn.toStdString());
        periodTerms << periodColumn + QLatin1String(op) + QStringLiteral("?");
        periodTexts << periodColumn + QLatin1String(op) + dialect.dateLiteral(date);
        filter.period.params << date;
    };
    requirePlainName(periodColumn);
    periodBound(start, " >= ");
    periodBound(end, " <= ");
    filter.period.sql = periodTerms.join(QStringLiteral(" AND "));
    filter.periodText = periodTexts.join(QStringLiteral(" AND "));
    if (!filter.period.sql.isEmpty()) {
        filter.condition.sql += filter.period.sql;
        filter.condition.params += filter.period.params;
        filter.conditionText += filter.periodText;
    } else if (!filter.condition.sql.isEmpty()) {
        filter.condition.sql.chop(5);
        filter.conditionText.chop(5);
    }
    return filter;
}

} // namespace tarvix::entries
