#pragma once

#include "database/RecordSetColumn.h"
#include "database/RecordSetCondition.h"
#include "database/ResultSet.h"

#include <optional>

namespace tarvix::discharge {

// A discharge register's rows as the window shows them: the procedure's result, read once, and
// over it in memory the filter (one condition, replaced by the next) and the sort (one column,
// Nulls first ascending and last descending), as the registers' list works. Search and filter
// conditions are those of the document lists (db::listSearchCondition): a text begins with the
// typed text ("%" and "_" are plain characters), a number or date equals the typed one.
class RegisterView {
public:
    RegisterView() = default;
    explicit RegisterView(db::ResultSet rows);

    const db::ResultSet& all() const { return m_all; }
    const db::ResultSet& shown() const { return m_shown; }
    const QVector<db::RecordSetColumn>& columns() const { return m_columns; }
    db::RecordSetColumnKind kindOf(int column) const { return m_columns.value(column).kind; }

    // The filter in force replaced by `condition`; `criterion` is its text as the list printout's
    // header names it.
    void setFilter(const db::RecordSetCondition& condition, const QString& criterion);
    const QString& criterion() const { return m_criterion; }
    bool filtered() const { return !m_filter.isEmpty(); }
    void sortBy(const QString& field, bool descending);
    // Filter and sort removed: every row in the procedure's order.
    void reset();
    // The first shown row at or after `from` that the condition matches.
    std::optional<int> find(const db::RecordSetCondition& condition, int from = 0) const;

    // The DVOT register's quick filters: "DVOT Nelichidate", "DVOT Expirate", "DVOT cu termen mai
    // mic de 30 zile", "DVOT cu termen mai mic de 15 zile".
    static QStringList quickFilterTexts();
    static db::RecordSetCondition quickFilter(int item);
    static QString quickFilterCriterion(int item);
    // The criterion text of a search or filter in one column, as the printout's header shows it:
    // "[Field]=value" for a number or a date (a date quoted), "[Field] LIKE 'value%'" for a text,
    // a quote of the value doubled.
    static QString columnCriterion(const QString& field, db::RecordSetColumnKind kind, const QString& typed);

private:
    void rebuild();

    db::ResultSet m_all;
    db::ResultSet m_shown;
    QVector<db::RecordSetColumn> m_columns;
    db::RecordSetCondition m_filter;
    QString m_criterion;
    QString m_sortField;
    bool m_descending = false;
};

} // namespace tarvix::discharge
