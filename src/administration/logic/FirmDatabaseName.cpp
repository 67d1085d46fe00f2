#include "FirmDatabaseName.h"

namespace tarvix::admin {

QString FirmDatabaseName::clean(const QString& typed)
{
    QString name = typed.trimmed();
    for (const QChar c : QStringLiteral(".,!@%$/\\+-*&;:"))
        name.remove(c);
    return name;
}

} // namespace tarvix::admin
