#include "LookupRequest.h"

#include "database/Dialect.h"

namespace tarvix::lookup {

QString codeEquals(const db::Dialect& dialect, const QString& column)
{
    return dialect.caseInsensitiveText(column) + QStringLiteral(" = ")
        + dialect.caseInsensitiveText(QStringLiteral("?"));
}

} // namespace tarvix::lookup
