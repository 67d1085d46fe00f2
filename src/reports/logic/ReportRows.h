#pragma once

#include "database/ResultSet.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>
#include <optional>

namespace tarvix::reports {

// The rows a report prints: named columns (found without regard to case) and values by row
// and column. Callers feed their procedure results or record sets through an adapter.
class ReportRows {
public:
    virtual ~ReportRows() = default;
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual QVariant value(int row, int column) const = 0;

    // -1 when there is no such column.
    int indexOf(const QString& column) const;
};

// The rows of a procedure's result, shared with the caller without copying them. A record
// set's rows come the same way, as a copy taken when the report is built (RecordSet::rows()),
// so that the report does not change or break when its window closes the set.
std::shared_ptr<const ReportRows> rowsOf(std::shared_ptr<const db::ResultSet> rows);
std::shared_ptr<const ReportRows> rowsOf(db::ResultSet rows);

// One pair of a link condition: the sub-report's column and the main report's column whose
// values must be equal.
struct LinkPair {
    QString subColumn;
    QString mainColumn;
};

// A link condition as a sub-report field's text holds it: equalities "SubColumn = MainColumn"
// joined by "AND" or ";", a name optionally in square brackets. Empty text links every
// sub-report row to every main row. Nullopt for any other text (it is never evaluated).
std::optional<QList<LinkPair>> parseLinkCondition(const QString& text);

// The value of a link column as a key: equal numbers (1.5 and 1.50, 2 and "2"), equal dates
// (a date and the same day at midnight, an ISO text of it) and equal texts give equal keys.
// Nullopt for Null, which matches nothing.
std::optional<QString> linkKey(const QVariant& value);

// The sub-report rows of each main row, found through a hash index on the link columns built
// once: a look-up per main row, never a scan of the sub-report's rows.
class LinkIndex {
public:
    // The columns are positions in `sub` and in the main rows; empty columns: every row of `sub`.
    LinkIndex(const ReportRows& sub, QVector<int> subColumns, QVector<int> mainColumns);

    // Positions in `sub`, in their order, of the rows that match main row `row`.
    const QVector<int>& rowsFor(const ReportRows& main, int row) const;
    // True for an empty link: every row of `sub` belongs to every main row.
    bool linksAll() const { return m_mainColumns.isEmpty(); }
    const QVector<int>& all() const { return m_all; }

private:
    QVector<int> m_mainColumns;
    QHash<QString, QVector<int>> m_rows;
    QVector<int> m_all;
    QVector<int> m_none;
};

} // namespace tarvix::reports
