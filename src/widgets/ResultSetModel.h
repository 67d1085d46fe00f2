#pragma once

#include "database/ResultSet.h"

#include <QAbstractTableModel>
#include <QHash>

namespace tarvix::ui {

// A read-only table model over an in-memory result (a procedure's rows, a list read once):
// one model row per result row, the result's fields as columns under the names the result
// spells, a Null as an empty cell. A window may give a column a caption of its own.
// A column whose values are dates says so (GridRoles::ValueTypeRole), and a column of codes
// names its longest code (GridRoles::WidestCodeRole), so that the grid widens them to the
// whole date or code; other columns keep the width their window gives them.
class ResultSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultSetModel(QObject* parent = nullptr);
    explicit ResultSetModel(db::ResultSet rows, QObject* parent = nullptr);

    // Shows other rows (the model resets).
    void setResultSet(db::ResultSet rows);
    const db::ResultSet& resultSet() const { return m_rows; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A horizontal caption (Qt::DisplayRole) in place of the field's name; it outlives new rows.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // QDate or QDateTime when the column's first value that is not Null is one; else nothing.
    QVariant dateType(int section) const;
    // The longest text of the column when each is one word of at most GridRoles::kCodeLength
    // characters; else nothing.
    QVariant widestCode(int section) const;

    db::ResultSet m_rows;
    QHash<int, QString> m_captions;
};

} // namespace tarvix::ui
