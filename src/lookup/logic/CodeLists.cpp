#include "CodeLists.h"

namespace tarvix::lookup {

namespace {

QString codeListSql(CodeList list)
{
    switch (list) {
    case CodeList::Warehouses:
        return QStringLiteral("SELECT Cod_Magazie, Descriere_Magazie FROM Cod_Magazie ORDER BY Cod_Magazie");
    case CodeList::EntryCodes:
        return QStringLiteral("SELECT Cod_Intrare, Descriere_Intrare FROM Cod_Intrare ORDER BY Cod_Intrare");
    case CodeList::Partners:
        return QStringLiteral("SELECT Cod_Partener, Nume_Partener FROM Furnizori ORDER BY Cod_Partener");
    case CodeList::Articles:
        return QStringLiteral("SELECT Cod_MA_PF, Denumire_RO, Denumire_EN FROM MA_PF ORDER BY Cod_MA_PF");
    case CodeList::PurchaseOrigins:
        return QStringLiteral("SELECT 'IM', 'Marfuri achizitionate din IMPORT / EXPORT' "
                              "UNION ALL SELECT 'RO', 'Marfuri achizitionate din ROMANIA'");
    case CodeList::Origins:
        return QStringLiteral("SELECT COD_Prov, Desc_Prov FROM Prov ORDER BY COD_Prov");
    case CodeList::Currencies:
        return QStringLiteral("SELECT Moneda_SIMBOL, Moneda_DESC FROM Monezi ORDER BY Moneda_SIMBOL");
    case CodeList::DeliveryTerms:
        return QStringLiteral("SELECT Incoterms_COD, Incoterms_DESC FROM Incoterms ORDER BY Incoterms_COD");
    case CodeList::CustomsOffices:
        return QStringLiteral("SELECT VAMA_COD, VAMA_DESC FROM Vami ORDER BY VAMA_COD");
    }
    return QString();
}

} // namespace

bool isFirmList(CodeList list)
{
    switch (list) {
    case CodeList::Warehouses:
    case CodeList::EntryCodes:
    case CodeList::Partners:
    case CodeList::Articles:
    case CodeList::PurchaseOrigins:
        return true;
    default:
        return false;
    }
}

db::ResultSet readCodeList(CodeList list, const db::Database& firm, const db::Database& common)
{
    return (isFirmList(list) ? firm : common).query(codeListSql(list));
}

db::ResultSet readOperationKinds(const db::Database& common, OperationKinds which)
{
    QString sql = QStringLiteral("SELECT COD_INTERN, Operatiune, Regim, DESCRIERE, EXONERARE_PARTIALA, OP_SUSPENSIVA "
                                 "FROM FEL_INTRARI_ANTET");
    QVariantList params;
    switch (which) {
    case OperationKinds::All:
        break;
    case OperationKinds::Customs:
    case OperationKinds::Other:
        sql += QStringLiteral(" WHERE OP_VAMALA = ?");
        params << (which == OperationKinds::Customs ? 1 : 0);
        break;
    case OperationKinds::None:
        sql += QStringLiteral(" WHERE 1 = 0");
        break;
    }
    return common.query(sql + QStringLiteral(" ORDER BY COD_INTERN"), params);
}

} // namespace tarvix::lookup
