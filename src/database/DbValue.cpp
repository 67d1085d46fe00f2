#include "DbValue.h"

#include <QDateTime>

namespace tarvix::db {

QDate DbValue::toDate(const QVariant& value)
{
    if (isNull(value))
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = value.toString();
    const QStringView day = QStringView(text).trimmed();
    // SQLite's own form, YYYY-MM-DD, read at once: a list of dates reads one per row.
    if (day.size() >= 10 && day[4] == u'-' && day[7] == u'-') {
        int parts[3] = {0, 0, 0};
        bool digits = true;
        for (int i = 0; i < 10 && digits; ++i) {
            if (i == 4 || i == 7)
                continue;
            const char16_t c = day[i].unicode();
            digits = c >= u'0' && c <= u'9';
            int& part = parts[i < 4 ? 0 : (i < 7 ? 1 : 2)];
            part = part * 10 + (c - u'0');
        }
        if (digits)
            return QDate(parts[0], parts[1], parts[2]); // invalid for a day the month has not
    }
    return QDate::fromString(day.left(10), Qt::ISODate);
}

} // namespace tarvix::db
