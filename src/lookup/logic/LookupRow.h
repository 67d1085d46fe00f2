#pragma once

#include <QStringList>
#include <QVariant>
#include <QVector>

namespace tarvix::lookup {

// The row a lookup found, or the row picked in the pick list: its fields by position and by
// name (names match without regard to case).
struct LookupRow {
    QStringList fields;
    QVector<QVariant> values;

    // Throws std::out_of_range for a position or a name the row lacks.
    QVariant at(int position) const;
    QVariant named(const QString& name) const;
    // The field's text; a Null gives the empty text.
    QString text(int position) const;
};

} // namespace tarvix::lookup
