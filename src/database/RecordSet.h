#pragma once

#include "Database.h"
#include "RecordSetBookmark.h"
#include "RecordSetColumn.h"
#include "RecordSetCondition.h"
#include "RecordSetEvents.h"
#include "RecordSetOptions.h"
#include "RecordSetRecord.h"
#include "RecordSetRow.h"
#include "RecordSetRowView.h"
#include "RecordSetRows.h"
#include "core/DecimalFwd.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

namespace tarvix::db {

class RecordSetLink;
class RecordSetMemoryRows;
class RecordSetMemoryStore;
class RecordSetPagedRows;
class RecordSetSql;

// A client-side result that lists, editors and grids bind to: the rows of a SELECT with their
// count known at once, a cursor, bookmarks, find, filter, sort and clones, and, when the
// caller names the base table and its key, edits written back with optimistic locking.
//
// Results up to RecordSetOptions::wholeLoadLimit rows are loaded whole; filter and sort then
// work in memory. Larger ones are read in pages as rows are asked for, each page by seeking
// from the order values of a row already read, and all their rows in one query (rows(),
// find); their filter and sort query again, with column names checked against the result and
// values bound. Both ways show the same order: the sort, then the default order, then the key.
//
// Editing works on the current row: setValue() starts a pending edit, update() writes it,
// cancelUpdate() gives it up. Whatever leaves the current row (a move, a find, addNew, a new
// filter, sort or query) writes the pending edit first and does not happen when that write is
// refused by a hook (it returns false) or fails (the DbError propagates).
//
// Lines that follow a header (followHeader) are read again whenever the header's current row
// changes; a new line receives the header's link values.
//
// Inside a transaction of its connection (TransactionGuard), the set writes at once but tells
// its views of changed rows (rowChanged) only when the outermost transaction commits, once per
// row. When the transaction or a savepoint around a write is rolled back, the rows go back to
// what the database holds again: edited rows take their stored values (a pending edit of them
// is given up), inserted rows leave, deleted rows come back, and a set read in pages reads
// them again; views hear only of what they were shown and now differs. Outside a transaction
// every change is stored and told at once.
//
// A disconnected set (disconnected()) holds rows given to it and no query or table: its edits,
// new rows and deletions change only its own rows (and its clones'), never the database, with
// the same cursor, find, filter, sort, hooks and signals.
class RecordSet : public QObject, private RecordSetRows::Observer {
    Q_OBJECT
public:
    using Predicate = std::function<bool(const RecordSetRecord&)>;

    // Runs the query. Throws DbError when it fails, std::invalid_argument when the options
    // name a column the result lacks or a table/column that is no plain identifier.
    static std::unique_ptr<RecordSet> open(const Database& db, const RecordSetOptions& options);
    // A disconnected set over `rows` (values kept as given, Date columns' Nulls as typed Nulls)
    // with these columns, one for each field of the rows (std::invalid_argument otherwise);
    // columns marked updatable can be changed.
    static std::unique_ptr<RecordSet> disconnected(const QVector<RecordSetColumn>& columns, const ResultSet& rows);
    ~RecordSet() override;

    const Database& database() const { return m_db; }
    const RecordSetOptions& options() const { return m_options; }
    const QVector<RecordSetColumn>& columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    QStringList fieldNames() const;
    // Throws std::out_of_range for a name the result lacks (any case matches).
    int columnIndex(const QString& name) const;
    int rowCount() const { return m_rows->count(); }
    bool isPaged() const { return m_rows->isPaged(); }
    // Rows held in memory: all of a set loaded whole, the cached pages of a paged one.
    int rowsInMemory() const;
    bool isUpdatable() const { return m_disconnected || !m_options.table.isEmpty(); }
    bool isDisconnected() const { return m_disconnected; }

    // Cursor: positions 0..rowCount()-1; -1 is before the first row, rowCount() after the last.
    int position() const { return m_position; }
    bool isBof() const { return m_position < 0 || rowCount() == 0; }
    bool isEof() const { return m_position >= rowCount(); }
    bool moveTo(int position);
    bool moveFirst() { return moveTo(0); }
    bool moveLast() { return moveTo(rowCount() - 1); }
    bool moveNext() { return moveTo(m_position + 1); }
    bool movePrevious() { return moveTo(m_position - 1); }

    // Values of the current row (an invalid QVariant without one) or of any row. A paged set
    // reads the row's page when it is not in memory (DbError when that fails).
    QVariant value(int column) const { return value(m_position, column); }
    QVariant value(const QString& name) const { return value(m_position, columnIndex(name)); }
    QVariant value(int position, int column) const;
    // The value as stored, while an edit is pending.
    QVariant originalValue(int position, int column) const;
    RecordSetRow::State rowState(int position) const;

    RecordSetBookmark bookmark() const;
    // False (the cursor stays) when the row is not among the rows shown.
    bool moveToBookmark(const RecordSetBookmark& bookmark);

    // Position of the first row from `from` on (backward: from `from` down) that matches, or -1.
    // Matching runs in C++ on the values; the cursor does not move.
    int find(const Predicate& match, int from = 0, bool backward = false) const;
    int find(const RecordSetCondition& match, int from = 0, bool backward = false) const;
    // Move to the first match from the first row / after the current row; false (the cursor
    // stays) when none matches.
    bool findFirst(const Predicate& match) { return moveToFound(find(match, 0)); }
    bool findFirst(const RecordSetCondition& match) { return moveToFound(find(match, 0)); }
    bool findNext(const Predicate& match) { return moveToFound(find(match, m_position + 1)); }
    bool findNext(const RecordSetCondition& match) { return moveToFound(find(match, m_position + 1)); }

    // Filters and sorts keep the current row when it remains shown, else go to the first row.
    bool setFilter(const RecordSetCondition& condition);
    // Only for a set loaded whole (std::logic_error otherwise).
    bool setFilter(const Predicate& keep);
    // Drops both kinds of filter.
    bool clearFilter();
    // Texts sort without regard to case, Nulls first ascending; equal keys keep their order.
    bool setSort(const QList<RecordSetSortKey>& order);
    const QList<RecordSetSortKey>& sort() const { return m_sort; }
    // Reads the rows again (a disconnected set shows its own rows again, filtered and sorted);
    // the cursor goes to the first row.
    bool requery();

    // Every row under the field names, as an in-memory result; the cursor does not move.
    ResultSet rows() const;
    // Goes through every row in the set's order, as rows() holds them, until `visit` returns
    // false: a paged set reads them with one query, through the engine's own interface, and
    // keeps only the row at hand, so a workbook or a total of a million rows costs one pass and
    // no memory per row. The row is a typed view (no QVariant unless asked for). The cursor
    // does not move.
    void forEachRow(const std::function<bool(const RecordSetRowView& row)>& visit) const;
    // The same with each row's values made QVariants, as value() gives them.
    void forEachRow(const std::function<bool(const QVector<QVariant>& values)>& visit) const;

    // An independent cursor over the same rows, on the first row. Loaded rows are shared:
    // edits, new and deleted rows show in both. A paged clone reads its own pages.
    std::unique_ptr<RecordSet> clone() const;

    // Editing (std::logic_error on a read-only set or without a current row).
    RecordSetEvents& events() { return m_events; }
    bool isEditing() const { return bool(m_pending); }
    // Converts the value to the column's type (RecordSetDataError WrongType/TooLong when it
    // does not fit); false when beforeColumnUpdate refuses.
    bool setValue(int column, const QVariant& value);
    bool setValue(const QString& name, const QVariant& value) { return setValue(columnIndex(name), value); }
    // A new row at the end, the current row, with its link values when it is a line.
    bool addNew();
    // True for lines whose header has no stored current row: addNew() has no key to give.
    bool needsHeaderRow() const { return m_link && !m_linkValues; }
    // Writes the pending edit; true when there is none. False when beforeRowChange refuses
    // (the edit stays pending); throws RecordSetDataError (or DbError) when the write fails.
    bool update();
    void cancelUpdate();
    // Deletes the current row from the table; the next row becomes current.
    bool deleteCurrent();

    // Opens a lines record set of `header` (see followHeader) without reading every line first.
    static std::unique_ptr<RecordSet> openLines(const Database& db, const RecordSetOptions& options, RecordSet* header,
                                                const QStringList& headerColumns, const QStringList& lineColumns);
    // Makes this set the lines of `header`: its rows are those whose lineColumns equal the
    // header's current headerColumns, read again when the header moves. A disconnected set can
    // be a header but not lines (std::logic_error).
    void followHeader(RecordSet* header, const QStringList& headerColumns, const QStringList& lineColumns);
    // Sum of a column over the rows shown, pending edits included; Nulls count as nothing.
    // Throws RecordSetDataError WrongType when a value is no number.
    Decimal sum(int column) const;
    Decimal sum(const QString& name) const;

signals:
    void currentChanged(int position);
    void aboutToBeReset();
    void wasReset();
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted(int first, int last);
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved(int first, int last);
    void rowChanged(int position);
    // The rows are shown in a new sort or under a new filter (told after the reset and
    // currentChanged), the current row at `position`. A paged set has counted the rows before
    // it without reading them: a view that shows the row at its top reads from it on.
    void reordered(int position);

private:
    RecordSet(const Database& db, const RecordSetOptions& options);
    void describe();
    RecordSetSql makeSql(bool paged) const;
    std::unique_ptr<RecordSetRows> buildRows() const;
    std::unique_ptr<RecordSetRows> pagedRows(std::optional<int> shown) const;
    void applyInMemory(RecordSetMemoryRows& rows) const;
    void replaceRows(std::unique_ptr<RecordSetRows> rows, const std::optional<RecordSetBookmark>& keep);
    void rebuildView(const std::optional<RecordSetBookmark>& keep, bool filterChanged);
    RecordSetPagedRows* paged() const;
    int locate(const RecordSetBookmark& bookmark) const;
    RecordSetRowPtr currentRow() const { return m_rows->at(m_position); }
    QVector<int> orderColumns() const;
    bool moveToFound(int position) { return position >= 0 && moveTo(position); }
    int findRow(const std::function<bool(const RecordSetRowView&)>& match, int from, bool backward) const;
    bool settlePending();
    bool settleFollowers();
    void refreshFollowers();
    void attach(RecordSet* header, const QStringList& headerColumns, const QStringList& lineColumns);
    void followLink();
    void requireUpdatable() const;
    // The columns as the writer of one table sees them (which are its key, which it writes):
    // the base table's for -1, else those of that joined table.
    QVector<RecordSetColumn> tableColumns(int joinedTable) const;
    QVector<QVariant> writeRow(const RecordSetRow& row, bool adding) const;

    // Following the connection's transaction (RecordSetCommit.cpp).
    bool writesInTransaction() const;
    void signalChanged(const RecordSetRowPtr& row, const QVector<QVariant>& shown);
    void signalWaiting(bool committed);
    void onRollback(std::function<void(RecordSet&)> undo);
    void unstoreRow(const RecordSetRowPtr& row, const QVector<QVariant>& stored, bool added);
    void putBackRow(const RecordSetRowPtr& row, const QVector<QVariant>& stored,
                    const std::shared_ptr<RecordSetMemoryStore>& store, int index);
    void readPagesAgain();

    // RecordSetRows::Observer
    void beforeInsert(int first, int last) override;
    void afterInsert(int first, int last) override;
    void beforeRemove(int first, int last) override;
    void afterRemove(int first, int last) override;
    void changedAt(int position) override;

    Database m_db;
    RecordSetOptions m_options;
    QVector<RecordSetColumn> m_columns;
    QVector<int> m_keys;
    std::unique_ptr<RecordSetRows> m_rows;
    int m_position = 0;
    RecordSetRowPtr m_pending;
    RecordSetEvents m_events;
    RecordSetCondition m_filter;
    Predicate m_keep;
    QList<RecordSetSortKey> m_sort;
    std::unique_ptr<RecordSetLink> m_link;
    std::optional<QVector<QVariant>> m_linkValues;
    QList<QPointer<RecordSet>> m_followers;
    bool m_disconnected = false;
    // Rows changed inside the open transaction, with the values the views were last told of.
    struct Unsignalled {
        RecordSetRowPtr row;
        QVector<QVariant> shown;
    };
    QList<Unsignalled> m_unsignalled;
};

} // namespace tarvix::db
