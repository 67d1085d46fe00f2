#pragma once

#include "database/RecordSetColumn.h"

#include <QList>
#include <QString>
#include <QVector>
#include <optional>

namespace tarvix::db {
class Dialect;
}

namespace tarvix::lookup {

// The ORDER BY that closes a SELECT at its outermost level, split off so that a query nested
// as a derived table can be ordered around it. Only a clause whose terms are plain names or
// positions, each with at most ASC/DESC and NULLS FIRST/LAST, is split off; a clause with
// expressions, qualified names, bound values or anything after it (LIMIT …) is left alone.
class TrailingOrderBy {
public:
    struct Term {
        QString name;     // the name as written, without its double quotes
        bool quoted = false;
        int position = 0; // a 1-based position in place of a name
        QString modifiers; // " DESC", " NULLS LAST" …, in upper case
    };

    // The query without the clause and the clause's terms; nothing when the query does not
    // end with such a clause.
    static std::optional<TrailingOrderBy> split(const QString& sql);

    // The terms over a derived table of the query, whose result has `columns`: " ORDER BY "
    // and each term naming its column as the dialect quotes it. Nothing when a term is not
    // exactly one column of the result (a name the query only orders by, or an ambiguous one).
    std::optional<QString> around(const QVector<db::RecordSetColumn>& columns, const db::Dialect& dialect) const;

    const QString& head() const { return m_head; }
    const QList<Term>& terms() const { return m_terms; }

private:
    QString m_head;
    QList<Term> m_terms;
};

} // namespace tarvix::lookup
