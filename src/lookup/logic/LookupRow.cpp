#include "LookupRow.h"

#include "database/DbValue.h"

#include <stdexcept>

namespace tarvix::lookup {

QVariant LookupRow::at(int position) const
{
    if (position < 0 || position >= values.size())
        throw std::out_of_range("the row found has no field at position " + std::to_string(position));
    return values.at(position);
}

QVariant LookupRow::named(const QString& name) const
{
    for (int i = 0; i < fields.size() && i < values.size(); ++i)
        if (fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return values.at(i);
    throw std::out_of_range("the row found has no field " + name.toStdString());
}

QString LookupRow::text(int position) const
{
    const QVariant value = at(position);
    return db::DbValue::isNull(value) ? QString() : value.toString();
}

} // namespace tarvix::lookup
