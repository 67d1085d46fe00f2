/*
 * Supplies the database field names behind the positions that the header and line enums declare:
 * the name at index n belongs to enumerator n. The line rules, lookups and totals address cells by
 * enumerator, while DeliveryRecords hands the same lists on as the fields of its two tables. Order
 * alone ties a list to its enum; nothing here checks one against the other.
 */
#include "DeliveryColumns.h"

#include "database/DocumentRecords.h"

namespace tarvix::deliveries {

QStringList DeliveryHeader::fields()
{
    // Validat sits at index 34, which makes the size equal to DeliveryHeader::Count, 35. Add, move
    // or drop a name only together with its enumerator, or the positions after it address a
    // neighbouring field.
    return {QStringLiteral("Document_Numar"),
            QStringLiteral("Document_Data"),
            QStringLiteral("Cod_Magazie_Sursa"),
            QStringLiteral("Cod_Intrare_Sursa"),
            QStringLiteral("Op_Vamala"),
            QStringLiteral("Obtinere_PF"),
            QStringLiteral("Transf_Alt_Regim"),
            QStringLiteral("Obtinere_Deseuri"),
            QStringLiteral("Operatiune_cu_Incasare"),
            QStringLiteral("Filtru_Consum"),
            QStringLiteral("Cod_Magazie_destinatie"),
            QStringLiteral("Cod_Intrare_Destinatie"),
            QStringLiteral("Cod_Destinatar"),
            QStringLiteral("Moneda"),
            QStringLiteral("DV_Numar"),
            QStringLiteral("DV_Data"),
            QStringLiteral("Curs_Schimb"),
            QStringLiteral("Fel_Import"),
            QStringLiteral("Fel_Op"),
            QStringLiteral("Regim"),
            QStringLiteral("Autorizatie_Nr"),
            QStringLiteral("Autorizatie_Data"),
            QStringLiteral("SG_Numar"),
            QStringLiteral("SG_Data"),
            QStringLiteral("Termen"),
            QStringLiteral("Consum_Marfuri_Interne"),
            QStringLiteral("Consuma_Op_Suspensiva"),
            QStringLiteral("Cod_vama"),
            QStringLiteral("CF_Garant"),
            QStringLiteral("Alte_Comentarii"),
            QStringLiteral("Numar_Doc_Transport"),
            QStringLiteral("AutoNumar"),
            QStringLiteral("Nume_Delegat"),
            QStringLiteral("Document_Delegat"),
            QStringLiteral("Validat")};
}

QStringList DeliveryLine::fields()
{
    // Two quantities share the line: Cantitate_Supl with UM_Supl at 11 and 12, and Cantitate with
    // UM at 15 and 16. Raport at 14 converts the first into the second.
    return {QStringLiteral("Document_Numar"),
            QStringLiteral("Document_Data"),
            QStringLiteral("Cod_Magazie_Sursa"),
            QStringLiteral("Cod_Intrare_Sursa"),
            QStringLiteral("Pozitia"),
            QStringLiteral("Comanda"),
            QStringLiteral("Cod_MA_PF"),
            QStringLiteral("Tara_Origine"),
            QStringLiteral("Preferinte"),
            QStringLiteral("Cod_Vamal"),
            QStringLiteral("Denumire"),
            QStringLiteral("Cantitate_Supl"),
            QStringLiteral("UM_Supl"),
            QStringLiteral("Filtru_Consum"),
            QStringLiteral("Raport"),
            QStringLiteral("Cantitate"),
            QStringLiteral("UM"),
            QStringLiteral("Pret_unitar"),
            QStringLiteral("Valoare_Valuta"),
            QStringLiteral("Denumire_1")};
}

QStringList deliveryKeyFields()
{
    // The names come from the key type, so a change there arrives here by itself, while the first
    // four entries of both lists above would need editing.
    return db::DocumentKeyFields<db::DeliveryKey>::names();
}

} // namespace tarvix::deliveries
