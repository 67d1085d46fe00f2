#include "ReferenceTables.h"

namespace tarvix {

namespace {

db::RecordSetOptions table(const QString& sql, const QString& base, const QStringList& keys)
{
    db::RecordSetOptions options;
    options.sql = sql;
    options.table = base;
    options.keyColumns = keys;
    return options;
}

} // namespace

std::optional<ReferenceTable> ReferenceTables::find(int type, const QString& currentFirmFiscalCode)
{
    using DB = ReferenceDatabase;
    ReferenceTable t;
    t.type = type;
    const QString articleKey = QStringLiteral("Cod_MA_PF");
    switch (type) {
    case 0:
        t = {type, QStringLiteral("ACTUALIZARI GENERALE: FEL MARFURI"), DB::Firm,
             table(QStringLiteral("SELECT Cod_Intrare, Descriere_Intrare FROM Cod_Intrare ORDER BY Cod_Intrare"),
                   QStringLiteral("Cod_Intrare"), {QStringLiteral("Cod_Intrare")}),
             true};
        break;
    case 1:
        t = {type, QStringLiteral("ACTUALIZARI GENERALE: MAGAZII"), DB::Firm,
             table(
                 QStringLiteral("SELECT Cod_Magazie, Descriere_Magazie, Locatie FROM Cod_Magazie ORDER BY Cod_Magazie"),
                 QStringLiteral("Cod_Magazie"), {QStringLiteral("Cod_Magazie")}),
             true};
        break;
    case 2:
        t = {type, QStringLiteral("ACTUALIZARI GENERALE: PARTENERI EXTERNI"), DB::Firm,
             table(QStringLiteral("SELECT * FROM Furnizori ORDER BY Cod_Partener"), QStringLiteral("Furnizori"),
                   {QStringLiteral("Cod_Partener")}),
             true};
        break;
    // The three groups of articles are views of MA_PF; their rows are written to MA_PF.
    case 3:
        t = {type, QStringLiteral("ACTUALIZARI GENERALE: MATERII PRIME"), DB::Firm,
             table(QStringLiteral("SELECT * FROM MA ORDER BY Cod_MA_PF"), QStringLiteral("MA_PF"), {articleKey}), true};
        break;
    case 4:
        t = {type, QStringLiteral("ACTUALIZARI GENERALE: PRODUSE FINITE"), DB::Firm,
             table(QStringLiteral("SELECT * FROM PF ORDER BY Cod_MA_PF"), QStringLiteral("MA_PF"), {articleKey}), true};
        break;
    case 5:
        t = {type, QStringLiteral("ACTUALIZARI GENERALE: ALTE MARFURI"), DB::Firm,
             table(QStringLiteral("SELECT * FROM AL ORDER BY Cod_MA_PF"), QStringLiteral("MA_PF"), {articleKey}), true};
        break;
    case 6:
        t = {type, QStringLiteral("ACTUALIZARI RESTRICTII: TIP RESTRICTII"), DB::Common,
             table(QStringLiteral("SELECT * FROM REST_TIP ORDER BY TIP_Cod"), QStringLiteral("REST_TIP"),
                   {QStringLiteral("TIP_Cod")}),
             true};
        break;
    case 7:
        t = {type, QStringLiteral("ACTUALIZARI RESTRICTII: NOTE RESTRICTII"), DB::Common,
             table(QStringLiteral("SELECT * FROM REST_Note ORDER BY Nota_Cod"), QStringLiteral("REST_Note"),
                   {QStringLiteral("Nota_Cod")}),
             true};
        break;
    case 8:
        t = {type, QStringLiteral("ACTUALIZARI RESTRICTII: RESTRICTII COD VAMAL"), DB::Common,
             table(QStringLiteral("SELECT * FROM REST_HS ORDER BY HS_Code"), QStringLiteral("REST_HS"),
                   {QStringLiteral("HS_Code"), QStringLiteral("Tip_Cod"), QStringLiteral("Nota_Cod")}),
             true};
        break;
    case 9:
        t = {type, QStringLiteral("MANOPERA PRODUSE FINITE"), DB::Firm,
             table(QStringLiteral("SELECT * FROM PF_Manopera ORDER BY Cod_MA_PF"), QStringLiteral("PF_Manopera"),
                   {articleKey, QStringLiteral("Data_Inceput"), QStringLiteral("Cod_Beneficiar")}),
             true};
        break;
    case 10:
        t = {type, QStringLiteral("Actualizare Scrisori de Garantie"), DB::Common,
             table(QStringLiteral("SELECT * FROM SG WHERE Cod_Fiscal = ? OR SG_Comisionar = 1 "
                                  "ORDER BY SG_Comisionar, SG_Data_Sfirsit"),
                   QStringLiteral("SG"), {QStringLiteral("Cod_Fiscal"), QStringLiteral("SG_Numar")}),
             true};
        t.options.params = {currentFirmFiscalCode};
        break;
    case 11:
        t = {type, QStringLiteral("Actualizare Autorizatii"), DB::Common,
             table(QStringLiteral("SELECT * FROM Autorizatii ORDER BY ExpiraLa"), QStringLiteral("Autorizatii"),
                   {QStringLiteral("Aut_Numar"), QStringLiteral("Aut_Data")}),
             true};
        break;
    case 12:
        t = {type, QStringLiteral("ACTUALIZARI GENERALE: FEL MARFA EXPORT"), DB::Firm,
             table(QStringLiteral("SELECT * FROM Fel_Marfa_Export ORDER BY Cod_Fel_Marfa"),
                   QStringLiteral("Fel_Marfa_Export"), {QStringLiteral("Cod_Fel_Marfa")}),
             true};
        break;
    case 13:
        // One row per catalogue report that has a second description; the first description is
        // written to Reports, the second to REPORTS_SEL, both in one transaction.
        t = {type, QStringLiteral("Actualizare Rapoarte"), DB::Common,
             table(QStringLiteral(
                       "SELECT Reports.REP_ID, Reports.REP_NAME, Reports.REP_DESC, REPORTS_SEL.REP_DESCRIPTION "
                       "FROM Reports INNER JOIN REPORTS_SEL ON Reports.REP_ID = REPORTS_SEL.REP_ID "
                       "ORDER BY Reports.REP_ID"),
                   QStringLiteral("Reports"), {QStringLiteral("REP_ID")}),
             false};
        t.options.updatableColumns = {QStringLiteral("REP_DESC")};
        t.options.joinedTables = {
            {QStringLiteral("REPORTS_SEL"), {QStringLiteral("REP_ID")}, {QStringLiteral("REP_DESCRIPTION")}}};
        t.options.lockedColumns = {QStringLiteral("REP_ID"), QStringLiteral("REP_NAME")};
        break;
    default:
        return std::nullopt;
    }
    return t;
}

QList<ReferenceList> ReferenceTables::lists(int type)
{
    QList<ReferenceList> lists;
    switch (type) {
    case 5:
        lists << ReferenceList{QStringLiteral("DropDown_Grupe"),
                               QStringLiteral("SELECT Cod_Intrare, Descriere_Intrare FROM Cod_Intrare "
                                              "WHERE Cod_Intrare <> 'MA' AND Cod_Intrare <> 'PF' ORDER BY Cod_Intrare"),
                               7, true, false};
        break;
    case 8:
        lists << ReferenceList{QStringLiteral("DropDown_TIP_REST"),
                               QStringLiteral("SELECT Tip_Cod, Tip_Desc FROM REST_TIP ORDER BY Tip_Cod"), 1, true,
                               false}
              << ReferenceList{QStringLiteral("DropDown_NOTA_REST"),
                               QStringLiteral("SELECT Nota_Cod, Nota_Desc FROM REST_Note ORDER BY Nota_Cod"), 2, true,
                               false};
        break;
    case 9:
        // The same two list controls as the restrictions, here the finished products and the
        // partners.
        lists << ReferenceList{QStringLiteral("DropDown_NOTA_REST"),
                               QStringLiteral(
                                   "SELECT Cod_MA_PF, Denumire_RO FROM MA_PF WHERE Grupa = 'PF' ORDER BY Cod_MA_PF"),
                               0, true, false}
              << ReferenceList{
                     QStringLiteral("DropDown_TIP_REST"),
                     QStringLiteral("SELECT Cod_Partener, Nume_Partener FROM Furnizori ORDER BY Cod_Partener"), 4,
                     false, true};
        break;
    default:
        break;
    }
    return lists;
}

} // namespace tarvix
