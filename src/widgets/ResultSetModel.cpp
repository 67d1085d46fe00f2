#include "ResultSetModel.h"

#include "GridColumnFit.h"
#include "GridRoles.h"

namespace tarvix::ui {

ResultSetModel::ResultSetModel(QObject* parent) : QAbstractTableModel(parent) {}

ResultSetModel::ResultSetModel(db::ResultSet rows, QObject* parent)
    : QAbstractTableModel(parent), m_rows(std::move(rows))
{
}

void ResultSetModel::setResultSet(db::ResultSet rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int ResultSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.rowCount();
}

int ResultSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.fieldCount();
}

QVariant ResultSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const QVariant v = m_rows.value(index.row(), index.column());
    return v.isNull() ? QVariant() : v;
}

QVariant ResultSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section < 0 || section >= columnCount())
            return {};
        return m_captions.value(section, m_rows.fieldName(section));
    }
    if (orientation == Qt::Horizontal && role == GridRoles::ValueTypeRole)
        return dateType(section);
    if (orientation == Qt::Horizontal && role == GridRoles::WidestCodeRole)
        return widestCode(section);
    if (orientation == Qt::Horizontal && role == GridRoles::ColumnRole) {
        if (section < 0 || section >= m_rows.columns().size())
            return {};
        return QVariant::fromValue(m_rows.columns().at(section));
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant ResultSetModel::dateType(int section) const
{
    if (section < 0 || section >= columnCount())
        return {};
    for (int row = 0; row < m_rows.rowCount(); ++row) {
        const QVariant v = m_rows.value(row, section);
        if (v.isNull())
            continue;
        const int type = v.metaType().id();
        return type == QMetaType::QDate || type == QMetaType::QDateTime ? QVariant(type) : QVariant();
    }
    return {};
}

QVariant ResultSetModel::widestCode(int section) const
{
    if (section < 0 || section >= columnCount())
        return {};
    return GridColumnFit::widestCode(m_rows.rowCount(), [&](int row) { return m_rows.value(row, section); });
}

bool ResultSetModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole) || section < 0)
        return false;
    m_captions.insert(section, value.toString());
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags ResultSetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace tarvix::ui
