#include "TechSheets.h"

namespace tarvix::deliveries {

db::ResultSet productsWithoutSheet(const db::Database& firm)
{
    return firm.query(
        QStringLiteral("SELECT m.Cod_MA_PF, m.Denumire_RO FROM MA_PF m WHERE m.Grupa = ? AND NOT EXISTS "
                       "(SELECT 1 FROM Fisa_PF_Antet a WHERE a.Cod_PF = m.Cod_MA_PF) ORDER BY m.Cod_MA_PF"),
        {QStringLiteral("PF")});
}

db::ResultSet productsWithSheet(const db::Database& firm)
{
    return firm.query(QStringLiteral("SELECT a.Cod_PF, m.Denumire_RO FROM Fisa_PF_Antet a LEFT JOIN MA_PF m "
                                     "ON m.Cod_MA_PF = a.Cod_PF ORDER BY a.Cod_PF"));
}

void deleteSheet(const db::Database& firm, const db::TechSheetKey& key)
{
    const db::SqlCondition where = key.condition();
    firm.exec(QStringLiteral("DELETE FROM Fisa_PF_Antet") + where.where(), where.params);
}

} // namespace tarvix::deliveries
