/*
 * Reads the code lists of the invoice header and builds the texts placed in its boxes. Goods kinds
 * and partners come from the firm's database, the other lists from the common one. A row of the
 * partner list feeds partnerBlock and partnerVatNumber, which pick its columns by index, so the
 * column order of that SELECT must change together with both functions.
 */
#include "InvoiceHeader.h"

namespace tarvix::invoices {

db::ResultSet readHeaderList(HeaderList list, const db::Database& firm, const db::Database& common)
{
    // There is no default branch, so a compiler can warn about an enumerator added without a
    // query; the empty result after the switch serves only values outside the enumeration.
    switch (list) {
    case HeaderList::GoodsKinds:
        return firm.query(
            QStringLiteral("SELECT Cod_Fel_Marfa, Descriere FROM Fel_Marfa_Export ORDER BY Cod_Fel_Marfa"));
    case HeaderList::Partners:
        return firm.query(QStringLiteral(
            "SELECT Cod_Partener, Nume_Partener, Adresa_Partener, CodPostal_Partener, Oras_Partener, Tara_Partener, "
            "Tel_Partener, Fax_Partener, Persoana_Contact, VAT_No FROM Furnizori ORDER BY Cod_Partener"));
    case HeaderList::Currencies:
        return common.query(QStringLiteral("SELECT Moneda_SIMBOL, Moneda_DESC FROM Monezi ORDER BY Moneda_SIMBOL"));
    case HeaderList::DeliveryTerms:
        return common.query(
            QStringLiteral("SELECT Incoterms_COD, Incoterms_DESC FROM Incoterms ORDER BY Incoterms_COD"));
    case HeaderList::Operations:
        return common.query(QStringLiteral("SELECT Op_COD, OP_DESC FROM Operatiuni ORDER BY Op_COD"));
    case HeaderList::Regimes:
        return common.query(QStringLiteral("SELECT Regim_COD, Regim_DESC FROM Regimuri ORDER BY Regim_COD"));
    }
    return {};
}

QString firmBlock(const FirmIdentity& firm)
{
    // Empty parts keep their labels and separators, so missing data does not shift the lines: with
    // no fax the last one still ends in " / ".
    return QStringList{firm.name, firm.address,
                       firm.postalCode + QStringLiteral(" - ") + firm.town + QStringLiteral(",  ") + firm.country,
                       QStringLiteral("Nr.Reg.Com: ") + firm.registerNumber,
                       QStringLiteral("Telefon / Fax: ") + firm.phone + QStringLiteral(" / ") + firm.fax}
        .join(QStringLiteral("\r\n"));
}

QString noPaymentText()
{
    return QStringLiteral("NO PAYMENT\r\nFREE DELIVERY\r\nVALUE FOR CUSTOMS PURPOSE ONLY");
}

bool isBlankBox(const QString& text)
{
    return text.isEmpty() || text == QLatin1String(" ");
}

QString partnerBlock(const QVariantList& partnerRow)
{
    QStringList lines;
    // The code at index 0 and the VAT number at index 9 stay out of the block; the size test lets
    // a shorter row simply give fewer lines.
    for (int i = 1; i <= 8 && i < partnerRow.size(); ++i)
        if (!partnerRow[i].isNull())
            lines << partnerRow[i].toString();
    return lines.join(QStringLiteral("\r\n"));
}

QVariant partnerVatNumber(const QVariantList& partnerRow)
{
    return partnerRow.size() > 9 ? partnerRow[9] : QVariant();
}

const QStringList& requiredControls()
{
    static const QStringList controls{
        QStringLiteral("TXT_Curs"),          QStringLiteral("TXT_CondLivrareLoc"), QStringLiteral("CHK_Incasare"),
        QStringLiteral("TXT_Destinatar"),    QStringLiteral("TXT_Vanzator"),       QStringLiteral("TXT_DocumentData"),
        QStringLiteral("TXT_DocumentNumar"), QStringLiteral("CMB_FelExp"),         QStringLiteral("CMB_Moneda"),
        QStringLiteral("CMB_CondLivrare"),
    };
    return controls;
}

QString appendDeclarationList(const QString& comments, const QString& list)
{
    // When the list is empty too, the blank put into an empty box still counts as empty for
    // isBlankBox.
    return (comments.isEmpty() ? QStringLiteral(" ") : comments) + list;
}

} // namespace tarvix::invoices
