#include "RecordSetModel.h"

#include "GridColumnFit.h"

#include "database/DbError.h"
#include "database/RecordSetDataError.h"
#include "core/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <stdexcept>

namespace tarvix::ui {

using db::RecordSet;
using db::RecordSetChange;
using db::RecordSetRow;

namespace {

// The type a column's values take in the grid, or UnknownType when the column has none.
int valueTypeOf(db::RecordSetColumnKind kind)
{
    using Kind = db::RecordSetColumnKind;
    switch (kind) {
    case Kind::Text:
        return QMetaType::QString;
    case Kind::Integer:
        return QMetaType::LongLong;
    case Kind::Decimal:
        return QMetaType::fromType<Decimal>().id();
    case Kind::Real:
        return QMetaType::Double;
    case Kind::Date:
        return QMetaType::QDate;
    case Kind::DateTime:
        return QMetaType::QDateTime;
    case Kind::Bool:
        return QMetaType::Bool;
    case Kind::Blob:
    case Kind::Other:
        break;
    }
    return QMetaType::UnknownType;
}

// What the user is told when the record set refuses a step that the grid should not have
// offered; the record set's own description is meant for the developer.
const QString kStepRefused = QStringLiteral("Operatia nu se poate efectua pentru aceasta inregistrare.");

} // namespace

RecordSetModel::RecordSetModel(QObject* parent) : QAbstractTableModel(parent) {}

RecordSetModel::RecordSetModel(RecordSet* records, QObject* parent) : QAbstractTableModel(parent)
{
    setRecordSet(records);
}

void RecordSetModel::setRecordSet(RecordSet* records)
{
    beginResetModel();
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_records = records;
    if (m_records)
        connectRecordSet();
    endResetModel();
}

void RecordSetModel::connectRecordSet()
{
    RecordSet* r = m_records;
    m_connections << connect(r, &RecordSet::aboutToBeReset, this, [this] { beginResetModel(); });
    m_connections << connect(r, &RecordSet::wasReset, this, [this] { endResetModel(); });
    m_connections << connect(r, &RecordSet::rowsAboutToBeInserted, this,
                             [this](int first, int last) { beginInsertRows({}, first, last); });
    m_connections << connect(r, &RecordSet::rowsInserted, this, [this] { endInsertRows(); });
    m_connections << connect(r, &RecordSet::rowsAboutToBeRemoved, this,
                             [this](int first, int last) { beginRemoveRows({}, first, last); });
    m_connections << connect(r, &RecordSet::rowsRemoved, this, [this] { endRemoveRows(); });
    m_connections << connect(r, &RecordSet::rowChanged, this, [this](int row) {
        if (row >= 0 && row < rowCount() && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    m_connections << connect(r, &RecordSet::currentChanged, this, &RecordSetModel::currentRowChanged);
    m_connections << connect(r, &RecordSet::reordered, this, &RecordSetModel::rowsReordered);
    m_connections << connect(r, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_connections.clear();
        endResetModel();
    });
}

int RecordSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_records ? 0 : m_records->rowCount();
}

int RecordSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_records ? 0 : m_records->columnCount();
}

QVariant RecordSetModel::data(const QModelIndex& index, int role) const
{
    if (!m_records || !index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    try {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            const QVariant v = m_records->value(index.row(), index.column());
            return v.isNull() ? QVariant() : v;
        }
        case RawValueRole:
            return m_records->value(index.row(), index.column());
        case OriginalValueRole:
            return m_records->originalValue(index.row(), index.column());
        case PendingRole:
            return m_records->rowState(index.row()) != RecordSetRow::State::Stored;
        default:
            return {};
        }
    } catch (const db::DbError&) {
        return {}; // a page that could not be read shows empty; the next paint tries again
    }
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (!m_records || section < 0 || section >= columnCount())
            return {};
        return m_records->columns().at(section).name;
    }
    if (orientation == Qt::Horizontal && role == GridRoles::ColumnSumRole) {
        if (!m_records || section < 0 || section >= columnCount())
            return {};
        try {
            return m_records->sum(section).toVariant();
        } catch (const db::DbError&) {
            return {}; // a column of no numbers, or a failed read: the grid sums what it shows
        }
    }
    if (orientation == Qt::Horizontal && (role == GridRoles::ValueTypeRole || role == GridRoles::NewRowEditableRole)) {
        if (!m_records || section < 0 || section >= columnCount())
            return {};
        const db::RecordSetColumn& c = m_records->columns().at(section);
        if (role == GridRoles::ValueTypeRole) {
            const int type = valueTypeOf(c.kind);
            return type == QMetaType::UnknownType ? QVariant() : QVariant(type);
        }
        return m_records->isUpdatable() && !c.locked && (c.updatable || c.key);
    }
    if (orientation == Qt::Horizontal && role == GridRoles::ColumnRole) {
        if (!m_records || section < 0 || section >= columnCount())
            return {};
        return QVariant::fromValue(m_records->columns().at(section));
    }
    if (orientation == Qt::Horizontal && role == GridRoles::WidestCodeRole) {
        // Only a list (rows that cannot be changed) widens a column of codes to its longest,
        // read over the rows it holds whole or over the first page it shows; an editable grid
        // keeps the widths that fit its window.
        if (!m_records || m_records->isUpdatable() || section < 0 || section >= columnCount()
            || m_records->columns().at(section).kind != db::RecordSetColumnKind::Text)
            return {};
        const int rows = m_records->isPaged() ? qMin(m_records->rowCount(), m_records->options().pageSize)
                                              : m_records->rowCount();
        try {
            return GridColumnFit::widestCode(rows, [&](int row) { return m_records->value(row, section); });
        } catch (const db::DbError&) {
            return {};
        }
    }
    if (orientation == Qt::Horizontal && role == GridRoles::MaxLengthRole) {
        if (!m_records || section < 0 || section >= columnCount())
            return {};
        const int length = m_records->columns().at(section).maxLength;
        return length > 0 ? QVariant(length) : QVariant();
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex& index) const
{
    if (!m_records || !index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const db::RecordSetColumn& c = m_records->columns().at(index.column());
    if (!m_records->isUpdatable() || c.locked)
        return f;
    try {
        // A key column that is not written back can still be typed into a new row.
        if (c.updatable || (c.key && m_records->rowState(index.row()) == RecordSetRow::State::Added))
            f |= Qt::ItemIsEditable;
    } catch (const db::DbError&) {
    }
    return f;
}

bool RecordSetModel::guarded(const std::function<bool()>& step)
{
    try {
        return step();
    } catch (const db::RecordSetDataError& e) {
        emit dataError(e.number(), e.message());
    } catch (const db::DbError& e) {
        emit dataError(-1, e.message());
    } catch (const std::logic_error&) {
        emit dataError(-1, kStepRefused);
    }
    return false;
}

bool RecordSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const bool stored = guarded([&] {
        if (!m_records->moveTo(index.row()))
            return false;
        // Storing the row left may have moved the rows of a paged set.
        if (m_records->position() != index.row())
            return false;
        if (m_beforeCell && !m_beforeCell(index, value))
            return false;
        return m_records->setValue(index.column(), value);
    });
    if (stored)
        emit cellStored(index);
    return stored;
}

bool RecordSetModel::storeCurrent()
{
    if (!m_records || !m_records->isEditing())
        return true;
    const int row = m_records->position();
    const RecordSetChange change =
        m_records->rowState(row) == RecordSetRow::State::Added ? RecordSetChange::Insert : RecordSetChange::Update;
    if (m_beforeRow && !m_beforeRow(row, change))
        return false;
    if (!guarded([this] { return m_records->update(); }))
        return false;
    emit rowStored(m_records->position(), change);
    return true;
}

bool RecordSetModel::submit()
{
    return storeCurrent();
}

void RecordSetModel::revert()
{
    if (m_records)
        m_records->cancelUpdate();
}

bool RecordSetModel::moveCurrent(int row)
{
    if (!m_records || row < 0 || row > rowCount())
        return false;
    return guarded([&] { return m_records->moveTo(row); });
}

bool RecordSetModel::insertRows(int row, int count, const QModelIndex& parent)
{
    if (!m_records || parent.isValid() || count != 1 || row != rowCount() || !m_records->isUpdatable())
        return false;
    if (m_records->needsHeaderRow()) {
        emit dataError(-1, QStringLiteral("Salvati intai antetul, apoi liniile."));
        return false;
    }
    return guarded([this] { return m_records->addNew(); });
}

bool RecordSetModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (!m_records || parent.isValid() || count < 1 || row < 0 || row + count > rowCount() || !m_records->isUpdatable())
        return false;
    for (int i = 0; i < count; ++i) {
        bool added = false;
        const bool removed = guarded([&] {
            if (!m_records->moveTo(row) || m_records->position() != row)
                return false;
            added = m_records->rowState(row) == RecordSetRow::State::Added;
            if (!added && m_beforeRow && !m_beforeRow(row, RecordSetChange::Delete))
                return false;
            return m_records->deleteCurrent();
        });
        if (!removed)
            return false;
        // A row never written is only given up: nothing was deleted from the table.
        if (!added)
            emit rowStored(row, RecordSetChange::Delete);
    }
    return true;
}

} // namespace tarvix::ui
