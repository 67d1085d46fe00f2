/*
 * Reads the trimmed text against four fixed formats in turn and returns the first valid date;
 * 5.3.2005 is 5 March, day first.
 */
#include "TypedDate.h"

namespace tarvix {

QDate dateAsTyped(const QString& text)
{
    const QString trimmed = text.trimmed();
    for (const QString& format : {QStringLiteral("d.M.yyyy"), QStringLiteral("d/M/yyyy"), QStringLiteral("d-M-yyyy"),
                                  QStringLiteral("yyyy-MM-dd")}) {
        const QDate date = QDate::fromString(trimmed, format);
        if (date.isValid())
            return date;
    }
    return {};
}

} // namespace tarvix
