/*
 * Builds the statements that read, count, search and sum a caller's SELECT, nested as the subquery
 * rs_q so that conditions and orders can be put around it. The columns, tie-break and order are
 * turned by orderChanged() into one list of terms, and paging, seeking and anchors all follow that
 * list. read() turns a seek into stretches, to be read one after the other, and select() or
 * count() makes a statement of a stretch. Columns must be set before a condition or order that
 * names them. Bound values are positional: the caller's own first, then the condition's, the
 * stretch's, and last limit and offset.
 */
#include "RecordSetSql.h"

#include "Dialect.h"
#include "RecordSetReader.h"
#include "RecordSetValues.h"

#include <stdexcept>

namespace tarvix::db {

namespace {

// The caller's text without trailing blanks and semicolons, so that it nests.
QString nestable(QString sql)
{
    // A semicolon left inside the parentheses of FROM (...) would be a syntax error. "SELECT 1 ; "
    // ends as "SELECT 1".
    while (!sql.isEmpty() && (sql.back().isSpace() || sql.back() == QLatin1Char(';')))
        sql.chop(1);
    return sql;
}

// A condition being built: always true, never true, or SQL with its bound values in the order
// of their markers.
struct Cond {
    // A default Cond is True, so Cond{} stands for "no restriction" in read().
    enum Kind { True, False, Sql } kind = True;
    QString sql;
    QVariantList params;
};

Cond sqlCond(const QString& sql, const QVariantList& params = {})
{
    return Cond{Cond::Sql, sql, params};
}

// False decides and True drops out, so constants leave no SQL behind. The text and the params both
// keep `a` before `b`; swapping one alone would bind values to the wrong markers.
Cond both(const Cond& a, const Cond& b)
{
    if (a.kind == Cond::False || b.kind == Cond::False)
        return Cond{Cond::False, {}, {}};
    if (a.kind == Cond::True)
        return b;
    if (b.kind == Cond::True)
        return a;
    // The parentheses let the result be nested in either() or joined with AND by where(). Both
    // texts go into a single arg() call, so a "%1" within one of them is not replaced.
    return sqlCond(QStringLiteral("(%1 AND %2)").arg(a.sql, b.sql), a.params + b.params);
}

Cond either(const Cond& a, const Cond& b)
{
    // The mirror of both(): True decides and False drops out, which is how read() gets a bare "c >
    // ?" when nothing follows in the tail.
    if (a.kind == Cond::True || b.kind == Cond::True)
        return Cond{Cond::True, {}, {}};
    if (a.kind == Cond::False)
        return b;
    if (b.kind == Cond::False)
        return a;
    return sqlCond(QStringLiteral("(%1 OR %2)").arg(a.sql, b.sql), a.params + b.params);
}

// The condition as the text of a WHERE part (empty when always true).
QString whereText(const Cond& c)
{
    switch (c.kind) {
    case Cond::True:
        return {};
    // A stretch without rows still needs a condition, because an empty text means all rows.
    case Cond::False:
        return QStringLiteral("1=0");
    case Cond::Sql:
        break;
    }
    return c.sql;
}

RecordSetStretch stretchOf(const Cond& where, const QString& orderBy)
{
    return RecordSetStretch{whereText(where), where.params, orderBy};
}

} // namespace

RecordSetSql::RecordSetSql(const Dialect& dialect, const QString& sql, const QVariantList& params)
    : m_dialect(dialect), m_sql(nestable(sql)), m_params(params)
{
}

void RecordSetSql::setCondition(const RecordSetCondition& condition)
{
    // Checked before it is stored, so that a check that throws leaves the former condition in
    // place.
    condition.check(m_columns);
    m_condition = condition;
}

void RecordSetSql::setColumns(const QVector<RecordSetColumn>& columns)
{
    m_columns = columns;
    // Terms hold column positions, so they are worked out again from the order's names for the new
    // columns.
    orderChanged();
}

void RecordSetSql::setTieBreak(const QVector<int>& columns, bool key)
{
    m_tieBreak = columns;
    m_tieBreakIsKey = key;
    orderChanged();
}

void RecordSetSql::setOrder(const QList<RecordSetSortKey>& order)
{
    // Looks up each name for the check alone; m_order is replaced once all of them have passed.
    for (const RecordSetSortKey& key : order)
        columnOf(m_columns, key.column);
    m_order = order;
    orderChanged();
}

QString RecordSetSql::column(int index) const
{
    return m_dialect.quoteIdentifier(m_columns.at(index).sqlName);
}

// Texts are compared through an expression of the dialect, other kinds by the bare column. ORDER
// BY and the comparisons with an anchor must both use this expression, or a seek would skip or
// repeat rows.
QString RecordSetSql::ordered(const Term& term) const
{
    const QString c = column(term.column);
    if (m_columns.at(term.column).kind != RecordSetColumnKind::Text)
        return c;
    return term.byCodePoint ? m_dialect.byCodePoint(c) : m_dialect.caseInsensitiveText(c);
}

QString RecordSetSql::derived() const
{
    return QStringLiteral("SELECT * FROM (") + m_sql + QStringLiteral(") rs_q");
}

QString RecordSetSql::where(QVariantList& params, const QString& extra) const
{
    // Replaces what `params` held, so callers add the values of `extra`, limit and offset after
    // this call. The caller's SELECT stands before WHERE in the text, hence its values come first.
    params = m_params;
    QStringList parts;
    if (!m_condition.isEmpty())
        parts << m_condition.toSql(m_columns, m_dialect, params);
    if (!extra.isEmpty())
        parts << extra;
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

// The order made total: the ordering columns, then the tie-break columns not among them, then
// the tie-break texts once more by code point, which tells apart texts equal but for the case
// of a letter (two keys "ab" and "AB", rows alike but for it).
void RecordSetSql::orderChanged()
{
    m_terms.clear();
    QVector<bool> used(m_columns.size(), false);
    const auto add = [this, &used](int c, bool descending) {
        // The first mention of a column wins with its direction: ordered by id descending with
        // tie-break id, the tie-break adds no second id term. Positions outside the columns are
        // passed over.
        if (c < 0 || c >= m_columns.size() || used[c])
            return;
        used[c] = true;
        // A non-empty exact text means that the anchor takes this term's value from an additional
        // field, which extraFields() writes.
        const bool exact = !m_dialect.exactText(column(c), m_columns.at(c).kind).isEmpty();
        m_terms.append(Term{c, descending, m_tieBreakIsKey && m_tieBreak.contains(c), exact, false});
    };
    for (const RecordSetSortKey& key : m_order)
        add(columnOf(m_columns, key.column), key.descending);
    for (int c : m_tieBreak)
        add(c, false);
    // Appended directly, not through add(), since the column has already been used by its
    // case-insensitive term.
    for (int c : m_tieBreak)
        if (c >= 0 && c < m_columns.size() && m_columns.at(c).kind == RecordSetColumnKind::Text)
            m_terms.append(Term{c, false, m_tieBreakIsKey, false, true});
}

// Terms from `from` on. A term over rows without Nulls (a key column, or the first term of a
// stretch that leaves Nulls out) is written without a Nulls clause, so that an index serves it
// on either engine.
QString RecordSetSql::orderBy(const QVector<Term>& terms, int from, bool plainFirst) const
{
    QStringList parts;
    for (int i = from; i < terms.size(); ++i) {
        const Term& t = terms.at(i);
        const QString c = ordered(t);
        // Only the term at `from` is covered by plainFirst; later ones may still meet Nulls.
        if (t.notNull || (plainFirst && i == from))
            parts << (t.descending ? c + QStringLiteral(" DESC") : c);
        else
            parts << m_dialect.orderTerm(c, t.descending);
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

QString RecordSetSql::extraFields() const
{
    // Named apart, so that ORDER BY still names the result's columns.
    QString fields;
    // Numbered in term order, and placed by select() after the result's own columns. anchorOf()
    // and exactValuesOf() count through them in the same order, so the three must change together.
    int n = 0;
    for (const Term& t : totalOrder())
        if (t.exactText)
            fields += QStringLiteral(", %1 AS rs_exact%2")
                          .arg(m_dialect.exactText(column(t.column), m_columns.at(t.column).kind))
                          .arg(n++);
    return fields;
}

RecordSetStatement RecordSetSql::describe() const
{
    // LIMIT 0 yields the columns without fetching a row.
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
    // With nothing to add, the caller's statement runs unwrapped, which keeps an ORDER BY of its
    // own in force. With a condition but no order, the result is wrapped and left unordered.
    if (m_condition.isEmpty() && m_order.isEmpty())
        return {m_sql, m_params};
    RecordSetStatement s;
    s.sql = derived() + where(s.params) + (m_order.isEmpty() ? QString() : orderBy(totalOrder(), 0, false));
    return s;
}

RecordSetStatement RecordSetSql::page(int offset, int limit) const
{
    // Needs at least one term, as ORDER BY is written regardless. The order has to be total: rows
    // that tie could otherwise change places between two pages and be shown twice or missed.
    QStringList parts;
    for (const Term& t : totalOrder())
        parts << m_dialect.orderTerm(ordered(t), t.descending);
    RecordSetStatement s;
    s.sql = derived() + where(s.params) + QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "))
        + m_dialect.limitOffset();
    s.params << limit << offset;
    return s;
}

QVector<RecordSetStretch> RecordSetSql::read(const RecordSetSeek& seek) const
{
    QVector<Term> terms = totalOrder();
    if (seek.backward)
        for (Term& t : terms)
            t.descending = !t.descending; // Nulls first ascending, last descending: the reverse too
    // Without terms there is nothing to seek by: a single stretch of all rows in no set order.
    if (terms.isEmpty())
        return {RecordSetStretch{}};

    // The rows after the anchor among those equal to it in the terms before `from`: nested so
    // that it stays linear, b1 OR (e1 AND (b2 OR (e2 AND ...))).
    const auto after = [&](int from) {
        // Anchor values are matched to terms by position, as anchorOf() lays them out. Reading
        // backward flips directions but keeps the positions.
        const QVector<QVariant>& anchor = *seek.anchor;
        // What holds for a row equal to the anchor in all terms: taken when inclusive, left out
        // otherwise.
        Cond tail{seek.inclusive ? Cond::True : Cond::False, {}, {}};
        // Works from the last term inward. For three ascending terms and the anchor (1, 2, 3),
        // exclusive, from 1: first "c3 > ?", then "(c2 > ? OR (c2 = ? AND c3 > ?))" with the
        // values 2, 2, 3.
        for (int i = int(terms.size()) - 1; i >= from; --i) {
            const Term& t = terms.at(i);
            const QString c = ordered(t);
            const QString isNull = column(t.column) + QStringLiteral(" IS NULL");
            const QVariant v = anchor.value(i);
            // A comparison with Null is never true in SQL, so IS NULL takes the place of "=".
            // Ascending, all values come after a Null; descending, nothing but further Nulls can
            // follow.
            if (RecordSetValues::isNull(v)) {
                tail = t.descending
                    ? both(sqlCond(isNull), tail)
                    : either(sqlCond(column(t.column) + QStringLiteral(" IS NOT NULL")), both(sqlCond(isNull), tail));
                continue;
            }
            // A tail that is True merges "greater" and "equal" into one comparison; this happens
            // at the last term of an inclusive seek.
            Cond step;
            if (tail.kind == Cond::True)
                step = sqlCond(c + (t.descending ? QStringLiteral(" <= ?") : QStringLiteral(" >= ?")), {v});
            else
                step = either(sqlCond(c + (t.descending ? QStringLiteral(" < ?") : QStringLiteral(" > ?")), {v}),
                              both(sqlCond(c + QStringLiteral(" = ?"), {v}), tail));
            if (t.descending && !t.notNull)
                step = either(step, sqlCond(isNull)); // Nulls come last descending
            tail = step;
        }
        return tail;
    };

    const Term& first = terms.first();
    const QString c = ordered(first);
    const Cond nulls = sqlCond(column(first.column) + QStringLiteral(" IS NULL"));
    const Cond values = sqlCond(column(first.column) + QStringLiteral(" IS NOT NULL"));
    // Nulls of the first column: ordered by the other terms. Values: ordered by the first
    // column without a Nulls clause.
    const auto nullStretch = [&](const Cond& tail) { return stretchOf(both(nulls, tail), orderBy(terms, 1, false)); };
    const auto valueStretch = [&](const Cond& w) { return stretchOf(w, orderBy(terms, 0, true)); };

    // From the start, a first column with Nulls is split in two, so that the values can be read in
    // plain order. A dialect that orders Nulls first by itself needs no split, and neither does a
    // key column.
    if (!seek.anchor) {
        if (first.notNull)
            return {valueStretch(Cond{})};
        if (m_dialect.ordersNullsFirst())
            return {stretchOf(Cond{}, orderBy(terms, 0, false))};
        if (first.descending)
            return {valueStretch(values), nullStretch(Cond{})};
        return {nullStretch(Cond{}), valueStretch(values)};
    }
    // Terms after the first; with a single term the loop does not run and this is just True or
    // False, handled below.
    const Cond tail = after(1);
    const QVariant v = seek.anchor->value(0);
    if (RecordSetValues::isNull(v)) {
        // Descending, the Nulls come last, so an anchor among them leaves only the remaining
        // Nulls; ascending, all the values are still to come.
        if (first.descending)
            return {nullStretch(tail)};
        return {nullStretch(tail), valueStretch(values)};
    }
    // c >= v AND (c > v OR tail): a range an index on the column serves. When the other terms
    // are key columns in the same direction, a row comparison says the same comparing each
    // value once: (c, k1, ...) > (v, w1, ...).
    const QString atLeast = first.descending ? QStringLiteral(" <= ?") : QStringLiteral(" >= ?");
    const QString beyond = first.descending ? QStringLiteral(" < ?") : QStringLiteral(" > ?");
    // A row comparison has one direction for all its columns and turns unknown on Null, so one
    // term that differs, may be Null or has a Null in the anchor rules it out.
    bool sameWay = terms.size() > 1;
    for (int i = 1; i < terms.size() && sameWay; ++i)
        sameWay = terms.at(i).notNull && terms.at(i).descending == first.descending
            && !RecordSetValues::isNull(seek.anchor->value(i));
    Cond range;
    if (sameWay) {
        QStringList left, marks;
        QVariantList anchorValues;
        for (int i = 0; i < terms.size(); ++i) {
            left << ordered(terms.at(i));
            marks << QStringLiteral("?");
            anchorValues << seek.anchor->value(i);
        }
        // Cuts the " ?" off, leaving " >=" or " >". For name, id after ("b", 7) the result reads
        // "(name, id) > (?, ?)", name standing for its ordered() form.
        const QString op = (seek.inclusive ? atLeast : beyond).chopped(2); // " >=", " >" ...
        range = sqlCond(
            QStringLiteral("(%1)%2 (%3)").arg(left.join(QStringLiteral(", ")), op, marks.join(QStringLiteral(", "))),
            anchorValues);
    } else if (tail.kind == Cond::True) {
        range = sqlCond(c + atLeast, {v});
    } else if (tail.kind == Cond::False) {
        range = sqlCond(c + beyond, {v});
    } else {
        // For name ascending, id descending after ("b", 7), with id a key: "(name >= ? AND (name >
        // ? OR id < ?))" with the values "b", "b", 7.
        range = both(sqlCond(c + atLeast, {v}), either(sqlCond(c + beyond, {v}), tail));
    }
    // Ascending, the Nulls lie before the anchor and are done with; descending, they follow as a
    // stretch of their own.
    if (!first.descending || first.notNull)
        return {valueStretch(range)};
    return {valueStretch(range), nullStretch(Cond{})};
}

RecordSetStatement RecordSetSql::select(const RecordSetStretch& stretch, int offset, int limit, bool anchors) const
{
    RecordSetStatement s;
    s.sql = QStringLiteral("SELECT rs_q.*") + (anchors ? extraFields() : QString()) + QStringLiteral(" FROM (") + m_sql
        + QStringLiteral(") rs_q") + where(s.params, stretch.where) + stretch.orderBy;
    // Must come after where(), which resets the params, and before limit and offset, whose markers
    // end the statement.
    s.params += stretch.params;
    // A negative limit means no limit; an offset alone needs the dialect's separate form.
    if (limit >= 0) {
        s.sql += m_dialect.limitOffset();
        s.params << limit << offset;
    } else if (offset > 0) {
        s.sql += m_dialect.offsetOnly();
        s.params << offset;
    }
    return s;
}

RecordSetStatement RecordSetSql::count(const RecordSetStretch& stretch) const
{
    RecordSetStatement s;
    s.sql =
        QStringLiteral("SELECT COUNT(*) FROM (") + m_sql + QStringLiteral(") rs_q") + where(s.params, stretch.where);
    s.params += stretch.params;
    return s;
}

QVector<QVariant> RecordSetSql::anchorOf(const RecordSetReader& reader) const
{
    return anchorOf([&reader](int field) { return reader.raw(field); });
}

QVector<QVariant> RecordSetSql::anchorOf(const std::function<QVariant(int field)>& raw) const
{
    QVector<QVariant> anchor;
    anchor.reserve(totalOrder().size());
    // The additional fields start behind the columns, so the row must come from a select() with
    // `anchors` set. With three columns and the terms column 2 (exact) and column 0 (not exact),
    // the anchor is field 3, then field 0.
    int extra = int(m_columns.size());
    for (const Term& t : totalOrder())
        anchor << raw(t.exactText ? extra++ : t.column);
    return anchor;
}

QVector<QVariant> RecordSetSql::exactValuesOf(const RecordSetReader& reader) const
{
    return exactValuesOf([&reader](int field) { return reader.raw(field); });
}

QVector<QVariant> RecordSetSql::exactValuesOf(const std::function<QVariant(int field)>& raw) const
{
    QVector<QVariant> values(m_columns.size());
    for (int c = 0; c < m_columns.size(); ++c)
        values[c] = raw(c);
    // Same walk as in anchorOf(), but the result is in column order: field 3 of that example
    // replaces the value at position 2.
    int extra = int(m_columns.size());
    for (const Term& t : totalOrder())
        if (t.exactText)
            values[t.column] = raw(extra++);
    return values;
}

RecordSetStatement RecordSetSql::countBefore(const QVector<QVariant>& anchor) const
{
    // The rows before a row are the rows after it in the reversed order: the stretches of that
    // read, counted in one pass.
    RecordSetSeek seek;
    seek.backward = true;
    seek.anchor = anchor;
    RecordSetStretch any;
    QStringList parts;
    for (const RecordSetStretch& stretch : read(seek)) {
        // A stretch without a condition covers all rows, so the others add nothing and the count
        // is of the whole result.
        if (stretch.where.isEmpty())
            return count(RecordSetStretch{});
        parts << QLatin1Char('(') + stretch.where + QLatin1Char(')');
        any.params += stretch.params;
    }
    // where() joins this text with AND, which binds tighter than OR; without the outer parentheses
    // the record set's condition would hold for the first part alone.
    any.where =
        parts.size() == 1 ? parts.first() : QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return count(any);
}

RecordSetStatement RecordSetSql::matching(const QVector<int>& columns, const QVector<QVariant>& values) const
{
    QStringList parts;
    QVariantList extra;
    for (int i = 0; i < columns.size(); ++i) {
        const QVariant v = values.value(i);
        const QString c = column(columns.at(i));
        if (RecordSetValues::isNull(v)) {
            // IS NULL has no marker, so no value may be added for it.
            parts << c + QStringLiteral(" IS NULL");
        } else {
            // Without a key, texts must match exactly to find the same row again, as "ab" and "AB"
            // may be two rows. Should several rows still match, the limit of 1 returns one of
            // them.
            const bool exactly = !m_tieBreakIsKey && m_columns.at(columns.at(i)).kind == RecordSetColumnKind::Text;
            parts << (exactly ? m_dialect.nullSafeEqualsExactly(c) : c + QStringLiteral(" = ?"));
            extra << v;
        }
    }
    return select(RecordSetStretch{parts.join(QStringLiteral(" AND ")), extra, {}}, 0, 1);
}

RecordSetStatement RecordSetSql::sum(int columnIndex) const
{
    RecordSetStatement s;
    // The cast makes the driver hand over the sum's digits as text, not as a floating-point
    // number. The caller's SQL is joined on after arg(), so a "%1" inside it stays untouched.
    s.sql = QStringLiteral("SELECT CAST(%1 AS TEXT) FROM (").arg(m_dialect.exactSum(column(columnIndex))) + m_sql + QStringLiteral(") rs_q")
            + where(s.params);
    return s;
}

} // namespace tarvix::db
