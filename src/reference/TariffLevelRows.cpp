#include "TariffLevelRows.h"

#include "core/Decimal.h"
#include "database/RecordSet.h"

namespace tarvix {

db::ResultSet TariffLevelRows::of(const db::RecordSet& records)
{
    db::ResultSet rows(records.fieldNames());
    for (int row = 0; row < records.rowCount(); ++row) {
        QVector<QVariant> values;
        values.reserve(records.columnCount());
        for (int column = 0; column < records.columnCount(); ++column) {
            const QVariant value = records.value(row, column);
            if (value.metaType() == QMetaType::fromType<Decimal>() && !value.isNull())
                values << value.value<Decimal>().toDouble();
            else
                values << value;
        }
        rows.appendRow(std::move(values));
    }
    return rows;
}

} // namespace tarvix
