#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringList>

namespace tarvix::ui {

// What a grid shows of a table model: the model's cells as they are, column captions in place
// of field names, unbound columns after the model's last column, and the empty row at the
// bottom into which a new row is typed. Typing the first value into that row appends a row to
// the model (insertRows) and a fresh empty row appears below it; when the model refuses that
// first value, the row is removed again (removeRows, else revert) and the empty row stays.
// Columns the model marks as not typed into a new row (GridRoles::NewRowEditableRole) are
// read-only there too.
class GridModelAdapter : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModelAdapter(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* model);
    QAbstractItemModel* sourceModel() const { return m_source; }
    int sourceRowCount() const;
    int sourceColumnCount() const;

    void setAddRowVisible(bool visible);
    bool addRowVisible() const { return m_addRow; }
    bool isAddRow(int row) const { return m_addRow && row == sourceRowCount(); }

    void setUnboundColumnCount(int count);
    int unboundColumnCount() const { return m_unbound; }
    bool isUnbound(int column) const { return column >= sourceColumnCount(); }

    // Caption of a column; empty restores the field name.
    void setCaption(int column, const QString& caption);
    // The field name of a column (the model's header), empty for an unbound column.
    QString fieldName(int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

signals:
    // The empty bottom row became model row `row`.
    void rowAdded(int row);

private:
    void connectSource();
    void sourceRowsAboutToBeInserted(const QModelIndex& parent, int first, int last);
    void sourceLayoutAboutToBeChanged();
    void sourceLayoutChanged();
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);

    QPointer<QAbstractItemModel> m_source;
    QList<QMetaObject::Connection> m_connections;
    bool m_addRow = false;
    bool m_materialising = false;
    bool m_dematerialising = false;
    int m_unbound = 0;
    QStringList m_captions;
    QModelIndexList m_layoutProxy;
    QList<QPersistentModelIndex> m_layoutSource;
};

} // namespace tarvix::ui
