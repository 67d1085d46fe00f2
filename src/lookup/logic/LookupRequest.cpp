#include "LookupRequest.h"

#include "database/Dialect.h"

namespace tarvix::lookup {

QString codeEquals(const db::Dialect& dialect, const QString& column)
{
    return dialect.caseInsensitiveText(column) + QStringLiteral(" = ")
        + dialect.caseInsensitiveText(QStringLiteral("?"));
}

LookupRequest codeListRequest(const db::Dialect& dialect, const QString& table, const QString& code,
                              const QString& description, int column, const QString& typed, bool narrowed)
{
    LookupRequest r;
    r.sql = QStringLiteral("SELECT %1, %2 FROM %3").arg(code, description, table);
    if (narrowed) {
        r.sql += QStringLiteral(" WHERE ") + codeEquals(dialect, code);
        r.params = {typed};
    }
    r.sql += QStringLiteral(" ORDER BY ") + code;
    r.pairs = {{column, 0}};
    return r;
}

LookupRequest tariffRequest(const QDate& date, int codeColumn, int originColumn)
{
    LookupRequest r;
    r.tariffMode = true;
    r.tariffDate = date;
    r.ignoreOrigin = true;
    r.originColumn = originColumn;
    r.pairs = {{codeColumn, 0}};
    return r;
}

} // namespace tarvix::lookup
