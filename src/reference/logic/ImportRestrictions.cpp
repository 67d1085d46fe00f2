#include "ImportRestrictions.h"

#include "database/Dialect.h"
#include "database/TransactionGuard.h"

namespace tarvix {

db::ResultSet importRestrictions(const db::Database& common, const QString& customsCode, const QDate& day)
{
    const QString code = customsCode.trimmed();
    const db::Dialect& dialect = common.dialect();
    const QString sql =
        QStringLiteral(
            "SELECT h.HS_Code, h.Tip_Cod, t.Tip_Desc, h.Aplica_La, h.Data_Inceput, h.Data_Sfirsit, "
            "n.Nota_Desc AS Nota_DESC, n.Nota_Text AS Nota_TEXT, n.Nota_Cadru_Legal, n.Nota_Exceptii "
            "FROM REST_HS h JOIN REST_TIP t ON t.TIP_Cod = h.Tip_Cod JOIN REST_Note n ON n.Nota_Cod = h.Nota_Cod "
            "WHERE length(h.HS_Code) > 0 AND substr(CAST(? AS TEXT), 1, length(h.HS_Code)) = CAST(h.HS_Code AS TEXT) "
            "AND (h.Data_Sfirsit IS NULL OR %1 >= %2) "
            "ORDER BY h.HS_Code, h.Tip_Cod, h.Nota_Cod")
            .arg(dialect.comparableDate(QStringLiteral("h.Data_Sfirsit")), dialect.comparableDate(QStringLiteral("?")));
    db::TransactionGuard tx(common);
    db::ResultSet rows = common.query(sql, {code, day});
    tx.commit();
    return rows;
}

} // namespace tarvix
