#pragma once

#include "RecordSetColumn.h"
#include "RecordSetCondition.h"
#include "RecordSetOptions.h"

#include <QVariantList>
#include <QVector>

namespace tarvix::db {

class Dialect;

// One statement with its bound values.
struct RecordSetStatement {
    QString sql;
    QVariantList params;
};

// Builds the statements a record set runs over the caller's SELECT: the caller's text stays
// whole inside a derived table, and conditions, orderings and paging go around it with
// column names taken from the result (quoted) and values bound.
class RecordSetSql {
public:
    RecordSetSql(const Dialect& dialect, const QString& sql, const QVariantList& params);

    // The result's columns, known from describe(); needed by everything below it.
    void setColumns(const QVector<RecordSetColumn>& columns) { m_columns = columns; }
    void setCondition(const RecordSetCondition& condition);
    void setOrder(const QList<RecordSetSortKey>& order);
    // Columns that make the order total, after the ordering columns (the key, or every column).
    void setTieBreak(const QVector<int>& columns) { m_tieBreak = columns; }

    const QList<RecordSetSortKey>& order() const { return m_order; }
    const RecordSetCondition& condition() const { return m_condition; }

    // No rows: the columns only.
    RecordSetStatement describe() const;
    RecordSetStatement count() const;
    // Every row, in the ordering when one is set (the caller's own order otherwise).
    RecordSetStatement whole() const;
    // Rows [offset, offset + limit) of the total order.
    RecordSetStatement page(int offset, int limit) const;
    // Every row from offset on, in the total order.
    RecordSetStatement from(int offset) const;
    // How many rows come before a row with these values in the total order.
    RecordSetStatement countBefore(const QVector<QVariant>& values) const;
    // The rows whose given columns equal the values (keys: "=", Null: IS NULL).
    RecordSetStatement matching(const QVector<int>& columns, const QVector<QVariant>& values) const;
    // The sum of a column as text (exact on both engines), Null when there is no value.
    RecordSetStatement sum(int column) const;

private:
    struct Term {
        int column;
        bool descending;
    };
    QVector<Term> totalOrder() const;
    QString column(int index) const;
    // A column as it sorts: texts without regard to case, as they sort in memory.
    QString ordered(int index) const;
    QString derived() const;
    QString where(QVariantList& params, const QString& extra = {}) const;
    QString orderBy(bool total) const;

    const Dialect& m_dialect;
    QString m_sql;
    QVariantList m_params;
    QVector<RecordSetColumn> m_columns;
    RecordSetCondition m_condition;
    QList<RecordSetSortKey> m_order;
    QVector<int> m_tieBreak;
};

} // namespace tarvix::db
