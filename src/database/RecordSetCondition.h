#pragma once

#include "RecordSetColumn.h"
#include "RecordSetRowView.h"

#include <QList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

namespace tarvix::db {

class Dialect;

// A condition on the columns of a record set: terms joined by AND, each comparing one column
// with one value. It is evaluated in C++ on the values of a loaded set and rendered as SQL
// with bound values (and column names checked against the result) for a paged one.
class RecordSetCondition {
public:
    enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, StartsWith, Contains, IsNull, IsNotNull };
    struct Term {
        QString column;
        Op op = Op::Equal;
        QVariant value;
    };

    RecordSetCondition() = default; // matches every row
    RecordSetCondition(const QString& column, Op op, const QVariant& value = {}) { andWhere(column, op, value); }
    RecordSetCondition& andWhere(const QString& column, Op op, const QVariant& value = {});
    RecordSetCondition& andWhere(const RecordSetCondition& other);

    bool isEmpty() const { return m_terms.isEmpty(); }
    const QList<Term>& terms() const { return m_terms; }

    // Throws std::out_of_range when a term names no column of the result, TypedTextError when
    // a text holds a character that no text may hold.
    void check(const QVector<RecordSetColumn>& columns) const;
    // Texts compare without regard to case (TextFold), as the database's text columns do; a
    // comparison with Null is false, except Equal/NotEqual with a Null value (IS NULL / IS NOT
    // NULL). A value that reads as Null in the column's type (a blank text for a number) is a
    // Null value; an empty text for a text column stays an empty text. A value that does not
    // convert to the column's type matches nothing.
    bool matches(const QVector<RecordSetColumn>& columns, const QVector<QVariant>& values) const;

    // The condition made ready for many rows: its columns found, its values converted to their
    // columns' types and its patterns folded once; a text is matched on the engine's UTF-8
    // where the row holds it so. Matches as matches() does.
    class Matcher {
    public:
        Matcher(const RecordSetCondition& condition, const QVector<RecordSetColumn>& columns);
        ~Matcher();
        bool matches(const RecordSetRowView& row) const;

    private:
        struct Prepared;
        QVector<Prepared> m_terms;
    };
    // The condition as SQL over the result's columns ("1=1" when empty), its values appended
    // to params.
    QString toSql(const QVector<RecordSetColumn>& columns, const Dialect& dialect, QVariantList& params) const;

private:
    QList<Term> m_terms;
};

} // namespace tarvix::db
