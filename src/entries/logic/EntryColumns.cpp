/*
 * Supplies the database field names behind the two Column enumerations, and the names of the entry
 * key. Names and enumerators are tied by position alone: the name at index i of a list belongs to
 * the enumerator of value i, so a list and its enumeration must change together. Nothing here
 * compares the two, and a mismatch would still compile.
 */
#include "EntryColumns.h"

#include "database/DocumentRecords.h"

namespace tarvix::entries {

QStringList EntryHeader::fields()
{
    // The names stand two to a row, so row r, counted from 0, holds the indexes 2r and 2r + 1:
    // DV_Data opens row 5 and is index 10, the value of EntryHeader::DvData.
    return {QStringLiteral("Document_Numar"),  QStringLiteral("Document_Data"),
            QStringLiteral("Cod_Magazie"),     QStringLiteral("Cod_Intrare"),
            QStringLiteral("Provenienta"),     QStringLiteral("Cod_Vama"),
            QStringLiteral("Cod_Furnizor"),    QStringLiteral("Proprietate"),
            QStringLiteral("Fel_Import"),      QStringLiteral("DV_Numar"),
            QStringLiteral("DV_Data"),         QStringLiteral("Fel_Op"),
            QStringLiteral("Regim"),           QStringLiteral("Termen"),
            QStringLiteral("Autorizatie_Nr"),  QStringLiteral("Autorizatie_Data"),
            QStringLiteral("SG_Numar"),        QStringLiteral("SG_Data"),
            QStringLiteral("Moneda"),          QStringLiteral("Curs_Schimb"),
            QStringLiteral("EUR1_Nr"),         QStringLiteral("Doc_Transport"),
            QStringLiteral("Auto_Nr"),         QStringLiteral("Observatii"),
            QStringLiteral("Validat"),         QStringLiteral("Livrare_Gratuita"),
            QStringLiteral("CostSuplimentar"), QStringLiteral("OP_SUSPENSIVA"),
            QStringLiteral("Incoterms_COD"),   QStringLiteral("Incoterms_Loc"),
            QStringLiteral("CF_Garant"),       QStringLiteral("RESTITUIRE_TOTALA")};
}

QStringList EntryLine::fields()
{
    // A name inserted in the middle shifts every name after it: one put before Net (index 16)
    // without its enumerator would leave EntryLine::Net pointing at the new field.
    return {QStringLiteral("Document_Numar"),
            QStringLiteral("Document_Data"),
            QStringLiteral("Cod_Magazie"),
            QStringLiteral("Cod_Intrare"),
            QStringLiteral("Document_Pozitia"),
            QStringLiteral("Art_DV"),
            QStringLiteral("Preferinte"),
            QStringLiteral("Tara_Origine"),
            QStringLiteral("Cod_MA_PF"),
            QStringLiteral("Cod_Vamal"),
            QStringLiteral("Denumire"),
            QStringLiteral("UM_Supl"),
            QStringLiteral("Cantitate_Supl"),
            QStringLiteral("Valoare_Valuta"),
            QStringLiteral("Colete"),
            QStringLiteral("Brut"),
            QStringLiteral("Net"),
            QStringLiteral("Scutire"),
            QStringLiteral("Scutire_Numar"),
            QStringLiteral("Scutire_Data"),
            QStringLiteral("Cantitate_ramasa"),
            QStringLiteral("Proc_Taxe"),
            QStringLiteral("Proc_Comision"),
            QStringLiteral("Proc_TVA"),
            QStringLiteral("Proc_Altele"),
            QStringLiteral("Valoare_Accize"),
            QStringLiteral("Raport"),
            QStringLiteral("Cantitate"),
            QStringLiteral("UM"),
            QStringLiteral("ASY_Aditional"),
            QStringLiteral("Net_Unitar"),
            QStringLiteral("PretUnitar_Valuta"),
            QStringLiteral("Denumire_EN")};
}

QStringList entryKeyFields()
{
    // Taken from the key type, so a change to its fields shows here without an edit, unlike the
    // literals above.
    return db::DocumentKeyFields<db::EntryKey>::names();
}

} // namespace tarvix::entries
