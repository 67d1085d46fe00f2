#include "CustomsCodeLists.h"

namespace tarvix {

db::ResultSet CustomsCodeLists::operations(const db::Database& common)
{
    return common.query(QStringLiteral("SELECT Op_COD, OP_DESC FROM Operatiuni ORDER BY Op_COD"));
}

db::ResultSet CustomsCodeLists::regimes(const db::Database& common)
{
    return common.query(QStringLiteral("SELECT Regim_COD, Regim_DESC FROM Regimuri ORDER BY Regim_COD"));
}

db::ResultSet CustomsCodeLists::regimesOfOperation(const db::Database& common, const QString& operation)
{
    return common.query(
        QStringLiteral(
            "SELECT Regim_COD, Regim_DESC FROM Regimuri WHERE substr(Regim_COD, 1, 1) = ? ORDER BY Regim_COD"),
        {operation.right(1)});
}

db::ResultSet CustomsCodeLists::transactions(const db::Database& common)
{
    return common.query(QStringLiteral("SELECT TR1_COD || '.' || TR2_COD AS COD, TR_DESC FROM Tranzactii "
                                       "ORDER BY TR1_COD, TR2_COD"));
}

db::ResultSet CustomsCodeLists::declarationPaymentModes(const db::Database& common)
{
    return common.query(QStringLiteral("SELECT Plata_COD, Plata_DESC FROM ModPlata_Dec ORDER BY Plata_COD"));
}

db::ResultSet CustomsCodeLists::taxes(const db::Database& common)
{
    return common.query(QStringLiteral("SELECT Taxe_Cod, Taxe_DESC FROM Taxe ORDER BY Taxe_Cod"));
}

db::ResultSet CustomsCodeLists::paymentModes(const db::Database& common)
{
    return common.query(QStringLiteral("SELECT ModPlata_COD, ModPlata_DESC FROM ModPlata ORDER BY ModPlata_COD"));
}

db::ResultSet CustomsCodeLists::currencyCodes(const db::Database& common)
{
    return common.query(QStringLiteral("SELECT Moneda_COD, Moneda_DESC FROM Monezi ORDER BY Moneda_COD"));
}

db::ResultSet CustomsCodeLists::countries(const db::Database& common)
{
    return common.query(QStringLiteral("SELECT Tara_COD, Tara_DESC FROM Tari ORDER BY Tara_COD"));
}

db::ResultSet CustomsCodeLists::preferences(const db::Database& common)
{
    return common.query(QStringLiteral("SELECT Pref_COD, Pref_DESC FROM Preferinte ORDER BY Pref_COD"));
}

db::ResultSet CustomsCodeLists::counties(const db::Database& common)
{
    return common.query(QStringLiteral("SELECT Judet_COD, Judet_DESC FROM Judete ORDER BY Judet_COD"));
}

db::ResultSet CustomsCodeLists::attachedDocumentKinds(const db::Database& common)
{
    return common.query(QStringLiteral("SELECT DOC_COD, DOC_DESC FROM DocAtasate ORDER BY DOC_COD"));
}

} // namespace tarvix
