#include "FirmFields.h"

namespace tarvix::admin {

const QList<FirmField>& FirmFields::all()
{
    static const QList<FirmField> fields = {
        {QStringLiteral("Cod_Fiscal"), QStringLiteral("Firma_CF"), QStringLiteral("Cod fiscal"), 30},
        {QStringLiteral("Nume_Firma"), QStringLiteral("Firma_Nume"), QStringLiteral("Nume Firma"), 150},
        {QStringLiteral("Adresa_Firma"), QStringLiteral("Firma_Adresa"), QStringLiteral("Adresa firma"), 80},
        {QStringLiteral("Oras_Firma"), QStringLiteral("Firma_Oras"), QStringLiteral("Oras"), 80},
        {QStringLiteral("CodPostal_Firma"), QStringLiteral("Firma_CodPostal"), QStringLiteral("Cod Postal"), 30},
        {QStringLiteral("Tara_Firma"), QStringLiteral("Firma_Tara"), QStringLiteral("Tara"), 50},
        {QStringLiteral("Tel_Firma"), QStringLiteral("Firma_Telefon"), QStringLiteral("Telefon"), 30},
        {QStringLiteral("Fax_Firma"), QStringLiteral("Firma_Fax"), QStringLiteral("Fax"), 30},
        {QStringLiteral("Cod_Declarant"), QStringLiteral("Cod_declarant"), QStringLiteral("Cod Declarant"), 50},
        {QStringLiteral("Nume_Declarant"), QStringLiteral("Nume_Declarant"), QStringLiteral("Nume Dec"), 200},
        {QStringLiteral("Persoana_Contact"), QStringLiteral("Firma_PersoanaContact"), QStringLiteral("Persoana Contact"), 50},
        {QStringLiteral("Reg_No_Firma"), QStringLiteral("Firma_RegComert"), QStringLiteral("Reg. Comert"), 50},
        {QStringLiteral("Bank_Firma"), QStringLiteral("Firma_Banca"), QStringLiteral("Banca"), 50},
        {QStringLiteral("Accont_No_Firma"), QStringLiteral("Firma_ContBancar"), QStringLiteral("Cont Bancar"), 50},
        {QStringLiteral("Email_Firma"), QStringLiteral("Firma_Email"), QStringLiteral("Email"), 80},
        {QStringLiteral("Observatii"), QStringLiteral("Firma_Observatii"), QStringLiteral("Alte Observatii"), 50},
        {QStringLiteral("Nume_1"), QStringLiteral("Nume_1"), QStringLiteral("Nume 1"), 100},
        {QStringLiteral("Functie_1"), QStringLiteral("Functie_1"), QStringLiteral("Functie 1"), 100},
        {QStringLiteral("Nume_2"), QStringLiteral("Nume_2"), QStringLiteral("Nume 2"), 100},
        {QStringLiteral("Functie_2"), QStringLiteral("Functie_2"), QStringLiteral("Functie 2"), 100},
    };
    return fields;
}

} // namespace tarvix::admin
