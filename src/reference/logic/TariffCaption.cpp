#include "TariffCaption.h"

namespace tarvix {

QString TariffCaption::withCount(const QString& caption, int count)
{
    static const QString marker = QStringLiteral("Total Inregistrari");
    const int at = caption.indexOf(marker); // case-sensitive, as the caption is written
    if (at > 0)
        return caption.left(at) + marker + QStringLiteral(" :  ") + QString::number(count);
    return caption + QStringLiteral("  ") + marker + QStringLiteral(" :  ") + QString::number(count);
}

} // namespace tarvix
