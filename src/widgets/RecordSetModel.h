#pragma once

#include "GridRoles.h"
#include "database/RecordSet.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <functional>

namespace tarvix::ui {

// A plain table model over a RecordSet: one model row per record set row, the columns of the
// result with the names the schema spells as headers. Rows of a paged set are read as the
// view asks for them, so a large result shows at once.
//
// Editing goes through the record set: setData() makes the row current and sets the value
// (a pending edit), submit() writes the pending row, revert() drops it, insertRows() at the
// end adds a new row, removeRows() deletes rows from the table. Hooks may refuse a cell or a
// row before it is stored; refused or failed changes leave the row as it was and return
// false, and a failure is told through dataError(). The horizontal header also answers the
// grid's GridRoles::ValueTypeRole and NewRowEditableRole for each column.
//
// currentRowChanged() follows the record set's cursor; moveCurrent() moves it for a view.
class RecordSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        RawValueRole = Qt::UserRole + 1, // the value exactly as the record set holds it, Nulls typed
        OriginalValueRole,               // the stored value while an edit is pending
        PendingRole = GridRoles::RowPendingRole, // true for a row with changes not yet written
    };
    using CellHook = std::function<bool(const QModelIndex& index, const QVariant& value)>;
    using RowHook = std::function<bool(int row, db::RecordSetChange change)>;

    explicit RecordSetModel(QObject* parent = nullptr);
    explicit RecordSetModel(db::RecordSet* records, QObject* parent = nullptr);

    // The model does not own the record set; it empties when the record set goes.
    void setRecordSet(db::RecordSet* records);
    db::RecordSet* recordSet() const { return m_records; }

    void setBeforeCellStore(CellHook hook) { m_beforeCell = std::move(hook); }
    void setBeforeRowStore(RowHook hook) { m_beforeRow = std::move(hook); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool submit() override;
    void revert() override;

    // Makes `row` the record set's current row (a pending edit of another row is written
    // first). False when that is refused or fails; a failure is told through dataError().
    bool moveCurrent(int row);

signals:
    void cellStored(const QModelIndex& index);
    void rowStored(int row, tarvix::db::RecordSetChange change);
    // The record set's current row moved (by the model, a view or the record set's own code).
    void currentRowChanged(int row);
    // The record set shows its rows in a new sort or under a new filter, its current row at `row`.
    void rowsReordered(int row);
    // A change failed: the common database's error number (RecordSetDataError), or -1 for any
    // other error, and the error's description.
    void dataError(int number, const QString& description);

private:
    void connectRecordSet();
    bool guarded(const std::function<bool()>& step);
    bool storeCurrent();

    QPointer<db::RecordSet> m_records;
    QList<QMetaObject::Connection> m_connections;
    CellHook m_beforeCell;
    RowHook m_beforeRow;
};

} // namespace tarvix::ui
