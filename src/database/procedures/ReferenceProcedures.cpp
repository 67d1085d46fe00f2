/*
 * Answers two lookups, an article's base unit and the restrictions on a customs code, and
 * registers both for calls by name. Each function reads inside its own TransactionGuard and
 * commits before returning. The registered wrappers differ in how they answer: the unit goes back
 * through a parameter, the restrictions as result rows.
 */
#include "ReferenceProcedures.h"

#include "AllProcedures.h"
#include "ProcedureRegistry.h"
#include "database/DbValue.h"
#include "database/Dialect.h"
#include "database/TransactionGuard.h"

namespace tarvix::db {

namespace procedures {

QString Return_UM_Supl(const Database& firm, const QString& articleCode)
{
    const Dialect& dialect = firm.dialect();
    TransactionGuard tx(firm);
    // The column and the bound value pass through the same case folding; folding only one side
    // would miss matches.
    const QVariant unit = firm.scalar(QStringLiteral("SELECT UM FROM UM_MA_PF WHERE %1 = %2 AND Baza = 1")
                                          .arg(dialect.caseInsensitiveText(QStringLiteral("Cod_MA_PF")),
                                               dialect.caseInsensitiveText(QStringLiteral("?"))),
                                      {articleCode});
    tx.commit();
    // No row, a Null unit and an empty unit all give "0".
    return !unit.isValid() || DbValue::isNull(unit) || unit.toString().isEmpty() ? QStringLiteral("0")
                                                                                 : unit.toString();
}

ResultSet Return_restrictii(const Database& common, const QString& customsCode, const QDate& day)
{
    const QString code = customsCode.trimmed();
    const Dialect& dialect = common.dialect();
    // The prefix test cuts the customs code to the length of the restriction's code: "02071230"
    // matches "02" and "0207" but not "0208". The length condition keeps out empty restriction
    // codes, which would otherwise match every customs code. The inner joins drop a restriction
    // whose type or note has no row.
    const QString sql =
        QStringLiteral(
            "SELECT h.HS_Code, h.Tip_Cod, t.Tip_Desc, h.Aplica_La, h.Data_Inceput, h.Data_Sfirsit, "
            "n.Nota_Desc AS Nota_DESC, n.Nota_Text AS Nota_TEXT, n.Nota_Cadru_Legal, n.Nota_Exceptii "
            "FROM REST_HS h JOIN REST_TIP t ON t.TIP_Cod = h.Tip_Cod JOIN REST_Note n ON n.Nota_Cod = h.Nota_Cod "
            "WHERE length(h.HS_Code) > 0 AND substr(CAST(? AS TEXT), 1, length(h.HS_Code)) = CAST(h.HS_Code AS TEXT) "
            "AND (h.Data_Sfirsit IS NULL OR %1 >= %2) "
            "ORDER BY h.HS_Code, h.Tip_Cod, h.Nota_Cod")
            .arg(dialect.comparableDate(QStringLiteral("h.Data_Sfirsit")), dialect.comparableDate(QStringLiteral("?")));
    TransactionGuard tx(common);
    ResultSet rows = common.query(sql, {code, day});
    tx.commit();
    return rows;
}

} // namespace procedures

void registerReferenceProcedures(ProcedureRegistry& registry)
{
    // Return_UM_Supl (article code in, unit in/out: "0" or the base unit).
    registry.add(QStringLiteral("Return_UM_Supl"), 2, [](const Database& db, QVariantList& params) {
        // The registry has already padded the list to two values, so index 1 exists even if the
        // caller gave only the article code.
        params[1] = procedures::Return_UM_Supl(db, params.at(0).toString());
        return ResultSet();
    });
    // Return_restrictii (customs code in): the restrictions in force today.
    registry.add(QStringLiteral("Return_restrictii"), 1, [](const Database& db, QVariantList& params) {
        return procedures::Return_restrictii(db, params.at(0).toString(), QDate::currentDate());
    });
}

} // namespace tarvix::db
