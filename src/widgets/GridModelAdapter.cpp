/*
 * Passes a source model through with its row and column numbers unchanged and adds its own only
 * behind them: the empty row at sourceRowCount(), the unbound columns from sourceColumnCount() on.
 * Calls go down to the source, and its signals come back through connectSource() as this model's
 * own changes. While setData() adds or gives up a row, m_materialising and m_dematerialising tell
 * those handlers to announce the change one row lower, so that the row being typed into keeps its
 * place in the views.
 */
#include "GridModelAdapter.h"

#include "GridRoles.h"

namespace tarvix::ui {

GridModelAdapter::GridModelAdapter(QObject* parent) : QAbstractTableModel(parent) {}

// The old connections go before the new source is taken, otherwise the former model would go on
// changing this one. A null model is allowed and leaves only the adapter's own row and columns.
// Captions are kept by column number.
void GridModelAdapter::setSourceModel(QAbstractItemModel* model)
{
    beginResetModel();
    for (const auto& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_source = model;
    connectSource();
    endResetModel();
}

void GridModelAdapter::connectSource()
{
    if (!m_source)
        return;
    QAbstractItemModel* s = m_source;
    // Row and column counts are read from the source at each call, so every begin call has to run
    // while the source still has its old counts and the end call once it has the new ones. Moves
    // of rows and all changes of columns go out as full resets.
    m_connections << connect(s, &QAbstractItemModel::dataChanged, this, &GridModelAdapter::sourceDataChanged)
                  << connect(s, &QAbstractItemModel::headerDataChanged, this,
                             [this](Qt::Orientation o, int first, int last) { emit headerDataChanged(o, first, last); })
                  << connect(s, &QAbstractItemModel::rowsAboutToBeInserted, this,
                             &GridModelAdapter::sourceRowsAboutToBeInserted)
                  << connect(s, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first) {
                         // Child rows are ignored at the beginning and at the end alike, which
                         // keeps the begin and end calls paired.
                         if (parent.isValid())
                             return;
                         endInsertRows();
                         // The views were told of a new row below this one, so they learn here
                         // that the former empty row now has a model row's contents.
                         if (m_materialising)
                             emit dataChanged(index(first, 0), index(first, columnCount() - 1));
                     })
                  << connect(s, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                             [this](const QModelIndex& parent, int first, int last) {
                                 if (parent.isValid())
                                     return;
                                 // A row given up while it was being added becomes the empty
                                 // bottom row again; the one below it goes.
                                 const int shift = m_dematerialising && m_addRow ? 1 : 0;
                                 // With source row 5 given up and the empty row at 6, the removal
                                 // is announced for 6, and row 5 becomes the empty one.
                                 beginRemoveRows(QModelIndex(), first + shift, last + shift);
                             })
                  << connect(s, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& parent) {
                         if (!parent.isValid())
                             endRemoveRows();
                     })
                  << connect(s, &QAbstractItemModel::rowsAboutToBeMoved, this, [this] { beginResetModel(); })
                  << connect(s, &QAbstractItemModel::rowsMoved, this, [this] { endResetModel(); })
                  << connect(s, &QAbstractItemModel::columnsAboutToBeInserted, this, [this] { beginResetModel(); })
                  << connect(s, &QAbstractItemModel::columnsInserted, this, [this] { endResetModel(); })
                  << connect(s, &QAbstractItemModel::columnsAboutToBeRemoved, this, [this] { beginResetModel(); })
                  << connect(s, &QAbstractItemModel::columnsRemoved, this, [this] { endResetModel(); })
                  << connect(s, &QAbstractItemModel::columnsAboutToBeMoved, this, [this] { beginResetModel(); })
                  << connect(s, &QAbstractItemModel::columnsMoved, this, [this] { endResetModel(); })
                  << connect(s, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); })
                  << connect(s, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); })
                  << connect(s, &QAbstractItemModel::layoutAboutToBeChanged, this,
                             &GridModelAdapter::sourceLayoutAboutToBeChanged)
                  << connect(s, &QAbstractItemModel::layoutChanged, this, &GridModelAdapter::sourceLayoutChanged)
                  << connect(s, &QObject::destroyed, this, [this] {
                         // QPointers are already cleared when destroyed is emitted, so m_source
                         // reads as null here and the counts fall to the adapter's own. The
                         // connections end with the source, so the list only needs emptying.
                         beginResetModel();
                         m_connections.clear();
                         endResetModel();
                     });
}

// With five source rows, a row that other code appends is announced at 5 and pushes the empty row
// down to 6. One that setData() appends is announced at 6, and the row at 5 stays put.
void GridModelAdapter::sourceRowsAboutToBeInserted(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid())
        return;
    // The empty bottom row turning into a model row keeps its place; the new empty row is the
    // one inserted, below it.
    if (m_materialising && m_addRow)
        beginInsertRows(QModelIndex(), first + 1, last + 1);
    else
        beginInsertRows(QModelIndex(), first, last);
}

void GridModelAdapter::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                         const QList<int>& roles)
{
    if (topLeft.parent().isValid())
        return;
    // An index belongs to the model that made it, so the source's corners are rebuilt as indexes
    // of this model with the same numbers.
    emit dataChanged(index(topLeft.row(), topLeft.column()), index(bottomRight.row(), bottomRight.column()), roles);
}

void GridModelAdapter::sourceLayoutAboutToBeChanged()
{
    emit layoutAboutToBeChanged();
    // Read after the signal, because views may create further persistent indexes in answer to it.
    m_layoutProxy = persistentIndexList();
    m_layoutSource.clear();
    for (const QModelIndex& i : std::as_const(m_layoutProxy)) {
        const bool real = m_source && i.row() < sourceRowCount() && i.column() < sourceColumnCount();
        // Cells outside the source get an invalid entry, which keeps both lists equally long, so
        // that entry i of one belongs to entry i of the other.
        m_layoutSource << (real ? QPersistentModelIndex(m_source->index(i.row(), i.column())) : QPersistentModelIndex());
    }
}

void GridModelAdapter::sourceLayoutChanged()
{
    QModelIndexList to;
    for (int i = 0; i < m_layoutProxy.size(); ++i) {
        const QModelIndex& from = m_layoutProxy.at(i);
        const QPersistentModelIndex& src = m_layoutSource.at(i);
        // The source has moved its persistent indexes by now: a cell that went from row 2 to row 7
        // is found at 7. Without a valid one, an index past the source's rows goes to the last
        // row, and a cell the source no longer has becomes invalid.
        if (src.isValid())
            to << index(src.row(), src.column());
        else if (from.row() >= sourceRowCount() || from.column() >= sourceColumnCount())
            to << index(from.row() >= sourceRowCount() ? rowCount() - 1 : from.row(), from.column());
        else
            to << QModelIndex();
    }
    // Has to come before layoutChanged, after which views use their persistent indexes again.
    changePersistentIndexList(m_layoutProxy, to);
    m_layoutProxy.clear();
    m_layoutSource.clear();
    emit layoutChanged();
}

int GridModelAdapter::sourceRowCount() const
{
    return m_source ? m_source->rowCount() : 0;
}

int GridModelAdapter::sourceColumnCount() const
{
    return m_source ? m_source->columnCount() : 0;
}

void GridModelAdapter::setAddRowVisible(bool visible)
{
    if (visible == m_addRow)
        return;
    // The empty row's number is the source's row count whether it comes or goes. The flag changes
    // between the begin and end calls because rowCount() depends on it.
    const int row = sourceRowCount();
    if (visible) {
        beginInsertRows(QModelIndex(), row, row);
        m_addRow = true;
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), row, row);
        m_addRow = false;
        endRemoveRows();
    }
}

void GridModelAdapter::setUnboundColumnCount(int count)
{
    if (count == m_unbound || count < 0)
        return;
    beginResetModel();
    m_unbound = count;
    endResetModel();
}

void GridModelAdapter::setCaption(int column, const QString& caption)
{
    if (column < 0)
        return;
    // A caption for column 4 in an empty list makes five entries; the empty ones let the field
    // name through.
    while (m_captions.size() <= column)
        m_captions.append(QString());
    if (m_captions.at(column) == caption)
        return;
    m_captions[column] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QString GridModelAdapter::fieldName(int column) const
{
    if (!m_source || isUnbound(column))
        return {};
    // Asks the source directly, since this model's own headerData() would give the caption.
    return m_source->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

int GridModelAdapter::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return sourceRowCount() + (m_addRow ? 1 : 0);
}

int GridModelAdapter::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return sourceColumnCount() + m_unbound;
}

QVariant GridModelAdapter::data(const QModelIndex& index, int role) const
{
    // The empty row and the unbound columns have no source cell and give an invalid value for
    // every role.
    if (!m_source || !index.isValid() || index.row() >= sourceRowCount() || isUnbound(index.column()))
        return {};
    return m_source->index(index.row(), index.column()).data(role);
}

bool GridModelAdapter::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_source || !index.isValid() || isUnbound(index.column()))
        return false;
    const int row = index.row();
    if (!isAddRow(row))
        return m_source->setData(m_source->index(row, index.column()), value, role);
    // The rule for new rows is checked here too, before a row is added, since setData() can be
    // called without an editor.
    if (!(flags(index) & Qt::ItemIsEditable))
        return false;
    // The source emits its row signals inside insertRows(), so the flag needs to be set only
    // around that call.
    m_materialising = true;
    const bool inserted = m_source->insertRows(row, 1);
    m_materialising = false;
    // The row must really be there before a value goes into it, even if the source reported
    // success.
    if (!inserted || m_source->rowCount() <= row)
        return false;
    if (!m_source->setData(m_source->index(row, index.column()), value, role)) {
        // The row was added only to hold this value: give it up, so that nothing half-made
        // is written later, and the row turns back into the empty bottom row.
        m_dematerialising = true;
        // Either call can make the source remove the row, so the flag covers both.
        if (!m_source->removeRows(row, 1))
            m_source->revert();
        m_dematerialising = false;
        return false;
    }
    // Emitted once the first value is stored, so receivers find it in the row.
    emit rowAdded(row);
    return true;
}

Qt::ItemFlags GridModelAdapter::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (isUnbound(index.column()))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isAddRow(index.row())) {
        // Only a valid answer that reads as false makes the cell read-only; a source that gives no
        // answer leaves it editable.
        const QVariant editable =
            m_source ? m_source->headerData(index.column(), Qt::Horizontal, GridRoles::NewRowEditableRole) : QVariant();
        const Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        return editable.isValid() && !editable.toBool() ? f : f | Qt::ItemIsEditable;
    }
    return m_source ? m_source->index(index.row(), index.column()).flags() : Qt::NoItemFlags;
}

QVariant GridModelAdapter::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        // A caption replaces only the displayed text, and for unbound columns as well. Other roles
        // of a bound column still reach the source.
        if (role == Qt::DisplayRole && section < m_captions.size() && !m_captions.at(section).isEmpty())
            return m_captions.at(section);
        if (isUnbound(section))
            return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
        return m_source ? m_source->headerData(section, orientation, role) : QVariant();
    }
    if (isAddRow(section))
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("*")) : QVariant();
    return m_source ? m_source->headerData(section, orientation, role) : QVariant();
}

bool GridModelAdapter::removeRows(int row, int count, const QModelIndex& parent)
{
    // The empty row cannot be removed: with five source rows, row 5 and a count of 1 give 6, which
    // is past the end. Views hear of a removal through the source's signals, so nothing is
    // announced here.
    if (!m_source || parent.isValid() || row < 0 || row + count > sourceRowCount())
        return false;
    return m_source->removeRows(row, count);
}

} // namespace tarvix::ui
