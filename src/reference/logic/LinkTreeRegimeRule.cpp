#include "LinkTreeRegimeRule.h"

namespace tarvix {

QList<LinkTreeRegimeRule::Place> LinkTreeRegimeRule::places(const QString& groupCode, const QString& regimeCode)
{
    if (regimeCode.isEmpty())
        return {};
    const QChar c = regimeCode.at(0);
    const QString g = groupCode.left(1);
    const QString key = groupCode + regimeCode + QStringLiteral(" ID_2");
    const auto under = [&g](const QString& prefix) { return operationKey(prefix + g); };

    if (c == u'0')
        return {{under(QStringLiteral("00")), key}};
    if (c == u'1' || c == u'2' || c == u'3')
        return {{under(QStringLiteral("EX")), key}};
    if (c == u'4' || c == u'5' || c == u'6' || c == u'7' || c == u'9')
        return {{under(QStringLiteral("IM")), key}};
    if (c == u'8')
        return {{under(QStringLiteral("IM")), QStringLiteral("IM") + key},
                {under(QStringLiteral("EX")), QStringLiteral("EX") + key}};
    return {};
}

} // namespace tarvix
