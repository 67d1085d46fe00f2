/*
 * Builds the request that fills a grid line from the article table, either for one typed code or
 * as a list in code order.
 */
#include "MaterialLookup.h"

namespace tarvix {

lookup::LookupRequest materialLookup(const db::Dialect& dialect, const QString& typed, bool narrowed, int codeColumn,
                                     int nameColumn, int unitColumn)
{
    lookup::LookupRequest r;
    r.onFirmDatabase = true;
    r.sql = QStringLiteral("SELECT Cod_MA_PF, Denumire_RO, UM, Cod_Vamal, Pret_Unitar FROM MA_PF WHERE Grupa <> 'PF'");
    if (narrowed) {
        r.sql += QStringLiteral(" AND ") + lookup::codeEquals(dialect, QStringLiteral("Cod_MA_PF"));
        r.params = {typed};
    }
    r.sql += QStringLiteral(" ORDER BY Cod_MA_PF");
    // The second numbers are positions in the SELECT list, so reordering its columns means
    // changing these pairs too.
    r.pairs = {{codeColumn, 0}, {nameColumn, 1}, {unitColumn, 2}};
    return r;
}

} // namespace tarvix
