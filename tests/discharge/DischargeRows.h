#pragma once

#include "support/EntryFixture.h"

#include "core/DecimalFwd.h"
#include "database/DbValue.h"
#include "database/ResultSet.h"

#include <QStringList>

namespace tarvix::test {

// One text per row, the named columns joined by " | ": numbers in their shortest point
// notation, dates as dd.MM.yyyy, Null as "-".
inline QStringList dischargeRowTexts(const db::ResultSet& rows, const QStringList& columns)
{
    QStringList texts;
    for (int i = 0; i < rows.rowCount(); ++i) {
        QStringList cells;
        for (const QString& c : columns) {
            const QVariant v = rows.value(i, c);
            if (v.typeId() == QMetaType::QDate)
                cells << v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
            else if (v.typeId() == QMetaType::QString)
                cells << v.toString();
            else
                cells << shortNumber(v);
        }
        texts << cells.join(QStringLiteral(" | "));
    }
    return texts;
}

} // namespace tarvix::test
