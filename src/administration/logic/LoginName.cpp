#include "LoginName.h"

#include <QRegularExpression>

namespace tarvix::admin {

bool LoginName::isValid(const QString& name)
{
    static const QRegularExpression rule(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return rule.match(name).hasMatch() && !name.startsWith(QLatin1String("pg_"), Qt::CaseInsensitive);
}

} // namespace tarvix::admin
