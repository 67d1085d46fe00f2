/*
 * Turns what the user typed in a filter window into one condition, kept in three parallel forms:
 * SQL with bound values, SQL text with literals, and the user's words. buildTagFilter hands each
 * usable box to addCriterion, which reads the text by its kind and puts the term in front of those
 * already there. Until the end each SQL term carries a trailing " AND ", which either joins the
 * period or is cut off. A number or date that does not read leaves as a CriterionError, which
 * criterionRefusal puts into words.
 */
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
    // At most one dot is accepted: Magazie_Antet.Regim passes, while a name with a further
    // qualifier in front throws.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (!plain.match(name).hasMatch())
        throw std::invalid_argument("no plain column name: " + name.toStdString());
}

void prependTerm(TagFilter& filter, const QString& sql, const QVariant& value, const QString& text,
                 const QString& words)
{
    // The value goes to the front of params because its placeholder is now the first in the SQL.
    // Adding A = 1 and then B = 2 gives "B = ? AND A = ? AND " with the values 2, 1.
    filter.condition.sql = sql + QStringLiteral(" AND ") + filter.condition.sql;
    filter.condition.params.prepend(value);
    filter.conditionText = text + QStringLiteral(" AND ") + filter.conditionText;
    filter.conditionWords =
        filter.conditionWords.isEmpty() ? words : words + QStringLiteral(", ") + filter.conditionWords;
}

// A date as the user reads it.
QString userDate(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// Both windows that build these conditions label their two period boxes "Perioada :".
const QString kPeriodLabel = QStringLiteral("Perioada");

} // namespace

QDate criterionDate(const QString& text)
{
    return dateAsTyped(text);
}

QString criterionRefusal(const CriterionError& error)
{
    return QStringLiteral("Valoare nerecunoscuta in : ") + error.box
        + (error.kind == u'N' ? QStringLiteral(" (se asteapta un numar)")
                              : QStringLiteral(" (se asteapta o data zz.ll.aaaa)"));
}

// A refused value throws before prependTerm runs, so the filter keeps what it had. The term added
// ends in " AND ", which the caller must follow with another term or cut off. An unknown kind adds
// nothing.
void addCriterion(const db::Dialect& dialect, TagFilter& filter, QChar kind, const QString& column, const QString& text,
                  const QString& label)
{
    requirePlainName(column);
    const QString named = label.isEmpty() ? column : label;
    if (kind == u'T') {
        db::TypedTextError::check(text);
        prependTerm(filter, column + QStringLiteral(" = ?"), text,
                    column + QStringLiteral(" = ") + dialect.textLiteral(text), named + QStringLiteral(" = ") + text);
    } else if (kind == u'N') {
        const std::optional<Decimal> number = Decimal::fromString(text.trimmed());
        if (!number)
            throw CriterionError(column, named, kind);
        prependTerm(filter, column + QStringLiteral(" = ?"), number->toVariant(),
                    column + QStringLiteral(" = ") + number->toString(),
                    named + QStringLiteral(" = ") + number->toString());
    } else if (kind == u'D') {
        const QDate date = criterionDate(text);
        if (!date.isValid())
            throw CriterionError(column, named, kind);
        prependTerm(filter, column + QStringLiteral(" = ?"), date,
                    column + QStringLiteral(" = ") + dialect.dateLiteral(date),
                    named + QStringLiteral(" = ") + userDate(date));
    }
}

TagFilter buildTagFilter(const db::Dialect& dialect, const QList<CriterionBox>& boxes, const QString& start,
                         const QString& end, const QString& periodColumn)
{
    TagFilter filter;
    for (const CriterionBox& box : boxes) {
        // A usable tag has a kind letter, one separator character and at least one character of
        // table name; T_Magazie_Antet with the column Regim yields Magazie_Antet.Regim.
        if (box.tag.size() < 3 || criterionBlank(box.text))
            continue;
        const QChar kind = box.tag.at(0);
        if (kind != u'T' && kind != u'N' && kind != u'D')
            continue;
        addCriterion(dialect, filter, kind, box.tag.mid(2) + QStringLiteral(".") + box.column, box.text, box.label);
    }
    // The boxes' conditions each end in " AND "; the last one loses it unless the period follows.
    QStringList periodTerms;
    QStringList periodTexts;
    QStringList periodWords;
    const auto periodBound = [&](const QString& text, const char* op, const char* words) {
        if (criterionBlank(text))
            return;
        const QDate date = criterionDate(text);
        if (!date.isValid())
            throw CriterionError(periodColumn, kPeriodLabel, u'D');
        periodTerms << periodColumn + QLatin1String(op) + QStringLiteral("?");
        periodTexts << periodColumn + QLatin1String(op) + dialect.dateLiteral(date);
        periodWords << QLatin1String(words) + userDate(date);
        filter.period.params << date;
    };
    // Checked even when neither date is given, so an unfit column name throws on every call.
    requirePlainName(periodColumn);
    periodBound(start, " >= ", "de la ");
    periodBound(end, " <= ", "pana la ");
    filter.period.sql = periodTerms.join(QStringLiteral(" AND "));
    filter.periodText = periodTexts.join(QStringLiteral(" AND "));
    if (!filter.period.sql.isEmpty()) {
        // The boxes' trailing " AND " serves as the joint: two boxes and a start give "B = ? AND A
        // = ? AND P >= ?", with the start's value last.
        filter.condition.sql += filter.period.sql;
        filter.condition.params += filter.period.params;
        filter.conditionText += filter.periodText;
        const QString period = kPeriodLabel + u' ' + periodWords.join(u' ');
        filter.conditionWords =
            filter.conditionWords.isEmpty() ? period : filter.conditionWords + QStringLiteral(", ") + period;
    } else if (!filter.condition.sql.isEmpty()) {
        // 5 is the length of " AND ". The words need no cut, since their comma is only put between
        // two terms.
        filter.condition.sql.chop(5);
        filter.conditionText.chop(5);
    }
    return filter;
}

} // namespace tarvix::entries
