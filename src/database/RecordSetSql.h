#pragma once

#include "RecordSetColumn.h"
#include "RecordSetCondition.h"
#include "RecordSetOptions.h"

#include <QVariantList>
#include <QVector>
#include <functional>
#include <optional>

namespace tarvix::db {

class Dialect;
class RecordSetReader;

// One statement with its bound values.
struct RecordSetStatement {
    QString sql;
    QVariantList params;
};

// Where a read starts in the total order of the rows.
struct RecordSetSeek {
    // Reads the order reversed, from the last row towards the first.
    bool backward = false;
    // A row's place in the order (its order values, as RecordSetSql::anchorOf gives them): the
    // read starts after it, or at it when inclusive. Without one the read starts at the first
    // row (the last one when backward).
    std::optional<QVector<QVariant>> anchor;
    bool inclusive = false;
};

// One stretch of a read: the rows of one condition in one order. A read runs its stretches
// one after the other, each only when the ones before it gave too few rows.
struct RecordSetStretch {
    QString where;
    QVariantList params;
    QString orderBy;
};

// Builds the statements a record set runs over the caller's SELECT: the caller's text stays
// whole inside a derived table, and conditions, orderings and reads go around it with column
// names taken from the result (quoted) and values bound.
//
// Rows are read by seeking (keyset): a read starts from the order values of a known row, so
// its cost does not grow with the row's position. The order is total (it ends with the key, or
// with every column when there is no key) and written so that an index on its first column
// serves it: Nulls of the first column are read as a stretch of their own, which lets the other
// stretch order that column without a Nulls clause (PostgreSQL's own Nulls order is the
// reverse of the record set's), and key columns, never Null, need no Nulls clause at all.
class RecordSetSql {
public:
    RecordSetSql(const Dialect& dialect, const QString& sql, const QVariantList& params);

    // The result's columns, known from describe(); needed by everything below it.
    void setColumns(const QVector<RecordSetColumn>& columns);
    void setCondition(const RecordSetCondition& condition);
    void setOrder(const QList<RecordSetSortKey>& order);
    // Columns that make the order total, after the ordering columns: the key (`key`: unique
    // and never Null), or every column when there is none.
    void setTieBreak(const QVector<int>& columns, bool key);

    const QList<RecordSetSortKey>& order() const { return m_order; }
    bool hasKey() const { return m_tieBreakIsKey; }
    const RecordSetCondition& condition() const { return m_condition; }

    // No rows: the columns only.
    RecordSetStatement describe() const;
    RecordSetStatement count() const;
    // Every row, in the total order when an ordering is set (the caller's own order otherwise).
    RecordSetStatement whole() const;
    // Rows [offset, offset + limit) of the total order, counted from the first row (OFFSET):
    // the plain reading that seeking must match.
    RecordSetStatement page(int offset, int limit) const;

    // The stretches of a read, in the order they are to be run.
    QVector<RecordSetStretch> read(const RecordSetSeek& seek) const;
    // The rows of a stretch (the result's columns, then, with `anchors`, the fields anchorOf
    // reads), skipping `offset` and at most `limit` of them (every one when negative).
    RecordSetStatement select(const RecordSetStretch& stretch, int offset, int limit, bool anchors = true) const;
    RecordSetStatement count(const RecordSetStretch& stretch) const;
    // The order values of the row a reader of select() or matching() stands on, exact: what
    // a seek starts from.
    QVector<QVariant> anchorOf(const RecordSetReader& reader) const;
    // The same from the row's fields as the driver gives them (RecordSetReader::raw).
    QVector<QVariant> anchorOf(const std::function<QVariant(int field)>& raw) const;
    // The values of every column of that row exactly as stored, for a set without a key,
    // where every column is in the order (else the driver's values where the order has none).
    QVector<QVariant> exactValuesOf(const RecordSetReader& reader) const;
    QVector<QVariant> exactValuesOf(const std::function<QVariant(int field)>& raw) const;
    // How many rows come before a row in the total order (its anchor).
    RecordSetStatement countBefore(const QVector<QVariant>& anchor) const;
    // The first row whose given columns equal the values (Null: IS NULL), with the fields
    // anchorOf reads. Key columns compare as the table's index does; without a key, texts
    // compare exactly, case included.
    RecordSetStatement matching(const QVector<int>& columns, const QVector<QVariant>& values) const;
    // The sum of a column as text (exact on both engines), Null when there is no value.
    RecordSetStatement sum(int column) const;

private:
    struct Term {
        int column;
        bool descending;
        bool notNull;
        bool exactText;   // read beside the column as text (Dialect::exactText)
        bool byCodePoint; // a text ordered by code point, case included (else without regard to case)
    };
    const QVector<Term>& totalOrder() const { return m_terms; }
    void orderChanged();
    QString column(int index) const;
    // A term's column as it sorts: texts without regard to case, as they sort in memory, or by
    // code point for the term that tells apart texts equal but for case.
    QString ordered(const Term& term) const;
    QString derived() const;
    QString extraFields() const;
    QString where(QVariantList& params, const QString& extra = {}) const;
    QString orderBy(const QVector<Term>& terms, int from, bool plainFirst) const;

    const Dialect& m_dialect;
    QString m_sql;
    QVariantList m_params;
    QVector<RecordSetColumn> m_columns;
    RecordSetCondition m_condition;
    QList<RecordSetSortKey> m_order;
    QVector<int> m_tieBreak;
    bool m_tieBreakIsKey = false;
    QVector<Term> m_terms;
};

} // namespace tarvix::db
