/*
 * Builds SAD headers and article lists as plain values, with no database behind them, to be handed
 * to the import and export file builders. The export header starts as a copy of the import one and
 * overrides part of it, so an edit to the import header can reach export files too. The worked
 * lists hold two contrasting articles, the second copied from the first and then changed, while
 * the bulk lists derive their amounts from a running index to reach a wanted length. Each call
 * returns fresh values, so a test may alter its copy freely.
 */
#pragma once

// The declarations of the golden files (golden/make_golden.py writes the same values out again
// and builds the expected bytes from the file format's tables).

#include "declarations/logic/ExportSad.h"
#include "declarations/logic/ImportSad.h"

namespace tarvix::test::sad {

using declarations::AttachedDocument;
using declarations::ExportSadArticle;
using declarations::ImportSadArticle;
using declarations::SadHeader;

// The parse result is dereferenced without a check, so pass only literals that are valid decimals.
// Text instead of a double keeps figures such as 0.005 exact.
inline Decimal dec(const char* text)
{
    return *Decimal::fromString(QString::fromLatin1(text));
}

// Also the base of exportHeader(): CF, Financiar, Moneda, Natura_Tranz, ModPlata and the other
// fields not set again there have the same value in both headers.
inline SadHeader importHeader()
{
    SadHeader h;
    // The written file takes its name from this field, here DVI001.SAD.
    h.SadFile = QStringLiteral("DVI001");
    h.Exportator = {QStringLiteral("LIEFERANT GMBH"), QStringLiteral("HAUPTSTRASSE 1"), QStringLiteral("80331 - MUENCHEN"),
                    QStringLiteral("GERMANIA"), QString()};
    h.CF = QStringLiteral("RO1234567");
    h.Destinatar = {QStringLiteral("FIRMA EXEMPLU SRL"), QStringLiteral("STR. FABRICII 2"),
                    QStringLiteral("300001 - TIMISOARA"), QStringLiteral("ROMANIA"), QString()};
    h.Cod_declarant = QStringLiteral("DECL01");
    h.Financiar = {QStringLiteral("FIRMA EXEMPLU SRL"), QStringLiteral("Banca: BRD"), QStringLiteral("Cont: RO49BRDE0001")};
    h.Nr_Referinta = QStringLiteral("REF-1");
    h.Tara_Tranzactie = QStringLiteral("DE");
    h.Tara_Export = QStringLiteral("DE");
    h.Cod_Judet = QStringLiteral("35");
    h.Vama_intrare = QStringLiteral("080");
    h.Cond_Livrare = QStringLiteral("CIP");
    h.Loc_Livrare = QStringLiteral("MUENCHEN");
    h.AUTO = {QStringLiteral("TM01ABC"), QString()};
    h.Tara_Auto = QStringLiteral("RO");
    h.Moneda = QStringLiteral("EUR");
    h.Natura_Tranz = QStringLiteral("1.1");
    h.ModPlata = QStringLiteral("000");
    h.Fel_OP = QStringLiteral("EU5");
    h.Regim = QStringLiteral("5100");
    h.Regim_Aditional = QStringLiteral("000");
    h.Doc_Precedent = QStringLiteral("Z-952-CMR7");
    // The first text packs four document codes into one string separated by semicolons; the second
    // is a text of its own.
    h.Doc_Anexat = {QStringLiteral("1082;1112;1103;1095"), QStringLiteral("CONF.LISTA.DOC")};
    return h;
}

// Two articles that add up to 7 packages, 1244.495 in Valoare_Valuta and 5128.12 in Valoare_Lei.
// Several amounts of the first have three decimals, such as 1000.125 and 50.005, so that rounding
// to two places has to decide a half.
inline QList<ImportSadArticle> importWorked()
{
    ImportSadArticle a;
    a.DV_Data = QDate(2011, 3, 12);
    a.Cod_Vama = QStringLiteral("ROTM8100");
    a.Termen = QDate(2011, 4, 11);
    a.MonedaTransp = QStringLiteral("EUR");
    a.Colete = 3;
    a.Valoare_Valuta = dec("1000.125");
    a.Valoare_Transport = dec("50.005");
    a.Valoare_Lei = dec("4120.5");
    a.cantitate = dec("12.5");
    a.UM = QStringLiteral("KG");
    a.UM_SUPL = QStringLiteral("KGM");
    a.Cod_vamal = QStringLiteral("52081110900");
    // The text mixes a T with cedilla and s and t with comma below, so both ways of encoding
    // Romanian letters occur in one description.
    a.Denumire = QString::fromUtf8("Ţesătură de bumbac și in, lățime 150 cm, vopsită");
    a.Tara_origine = QStringLiteral("de");
    a.Brut = dec("13.456");
    a.Net = dec("12.5");
    a.Preferinte = QStringLiteral("00");
    a.ASY_Aditional = QStringLiteral("000");
    a.Curs_Schimb = dec("4.1234");
    a.Valoare_Transport_Curs = dec("4.1234");

    // Whatever is not assigned below stays as in the first article: the dates, the office, the
    // currency and Curs_Schimb.
    ImportSadArticle b = a;
    b.Colete = 4;
    b.Valoare_Valuta = dec("244.37");
    b.Valoare_Transport = Decimal();
    b.Valoare_Lei = dec("1007.62");
    b.cantitate = Decimal(100);
    b.UM = QStringLiteral("BUC");
    b.UM_SUPL = QStringLiteral("-");
    // Eight digits, against eleven in the first article, so both code lengths occur.
    b.Cod_vamal = QStringLiteral("62046200");
    b.Denumire = QStringLiteral("Pantaloni");
    b.Tara_origine = QStringLiteral("IT");
    b.Brut = Decimal(20);
    b.Net = dec("18.75");
    b.Preferinte = QStringLiteral("300");
    b.ASY_Aditional = QStringLiteral("F15");
    // The copy brought along the first article's rate of 4.1234; the reset leaves this article
    // with no transport rate at all, which differs from a rate of zero.
    b.Valoare_Transport_Curs.reset();
    return {a, b};
}

// The braces fill the members by position: code, name, number, date. Reordering AttachedDocument
// would shift these values.
inline QList<AttachedDocument> oneDocument()
{
    return {{QStringLiteral("1082"), QStringLiteral("FACTURA"), QStringLiteral("F-100"), QDate(2011, 3, 5)}};
}

// The codes are the first three listed in the import header's Doc_Anexat. The middle document has
// an invalid date, so a document without a date stands between two dated ones.
inline QList<AttachedDocument> threeDocuments()
{
    return {{QStringLiteral("1082"), QStringLiteral("FACTURA"), QStringLiteral("F-7"), QDate(2011, 5, 2)},
            {QStringLiteral("1112"), QStringLiteral("Certificat de origine"), QStringLiteral("DECLARAT.FACT"), QDate()},
            {QStringLiteral("1103"), QStringLiteral("Document de transport"), QStringLiteral("CMR 55"), QDate(2011, 5, 20)}};
}

// Articles 1 to n, and an empty list when n is below 1. For k = 3: no packages, 3.5 in
// Valoare_Valuta, 12.5 in Valoare_Lei, quantity 0.75, gross 3.005 and net 3.
inline QList<ImportSadArticle> importBulk(int n)
{
    QList<ImportSadArticle> articles;
    for (int k = 1; k <= n; ++k) {
        ImportSadArticle a;
        a.DV_Data = QDate(2011, 3, 12);
        a.Cod_Vama = QStringLiteral("ROTM8100");
        a.MonedaTransp = QStringLiteral("EUR");
        // Runs 1, 2, 0, 1 and so on, so every third article has zero packages.
        a.Colete = k % 3;
        a.Valoare_Valuta = Decimal(k) + dec("0.5");
        a.Valoare_Lei = Decimal(k * 4) + dec("0.5");
        a.cantitate = Decimal(k) / Decimal(4);
        a.UM = QStringLiteral("KG");
        a.Cod_vamal = QStringLiteral("84713000");
        a.Denumire = QStringLiteral("Articol %1").arg(k);
        a.Tara_origine = QStringLiteral("CN");
        a.Brut = Decimal(k) + dec("0.005");
        a.Net = Decimal(k);
        a.ASY_Aditional = QStringLiteral("000");
        a.Curs_Schimb = dec("4.5");
        articles << a;
    }
    return articles;
}

inline SadHeader exportHeader()
{
    SadHeader h = importHeader();
    h.SadFile = QStringLiteral("DVE001");
    h.Exportator = {QStringLiteral("FIRMA EXEMPLU SRL"), QStringLiteral("STR. FABRICII 2"),
                    QStringLiteral("300001 - TIMISOARA"), QStringLiteral("ROMANIA"), QString()};
    h.Destinatar = {QStringLiteral("KUNDE AG"), QString::fromUtf8("Bahnhofstraße 9"), QStringLiteral("10115 - BERLIN"),
                    QStringLiteral("GERMANIA"), QString()};
    h.Cond_Livrare = QStringLiteral("EXW");
    h.Loc_Livrare = QStringLiteral("ROVEV");
    h.AUTO = {QStringLiteral("AUTO 1"), QStringLiteral("AUTO 2")};
    h.Fel_OP = QStringLiteral("EU3");
    h.Regim = QStringLiteral("3151");
    h.Doc_Precedent = QStringLiteral("Z-952-5100/1");
    // Clears the document codes inherited from importHeader(), which would otherwise appear in the
    // export header.
    h.Doc_Anexat = {QString(), QString()};
    h.Vama_intrare = QStringLiteral("ROTM8100");
    return h;
}

// The two articles differ in what is present: the second has no package count, an empty
// supplementary unit and a consumed declaration without a date.
inline QList<ExportSadArticle> exportReturn()
{
    ExportSadArticle a;
    a.DV_Data = QDate(2011, 5, 20);
    a.Cod_Vama = QStringLiteral("ROTM8100");
    a.ValoareMateriale = dec("300.555");
    a.Valoare_Lei = dec("1322.44");
    a.Curs_Schimb = dec("4.4001");
    a.Colete = 5;
    a.cantitate = dec("7.125");
    a.UM = QStringLiteral("M");
    a.UM_SUPL = QStringLiteral("MTK");
    a.Cod_vamal = QStringLiteral("5208111090");
    a.Denumire = QString::fromUtf8("Țesătură returnată");
    a.Tara_origine = QStringLiteral("DE");
    a.Brutto = dec("8.004");
    a.Netto = dec("7.5");
    a.Consum_DV_Numar = QStringLiteral("12345");
    a.Consum_DV_Data = QDate(2011, 3, 12);

    ExportSadArticle b = a;
    b.ValoareMateriale = dec("12.5");
    b.Valoare_Lei = Decimal(55);
    // Without the reset the copied 5 packages would remain.
    b.Colete.reset();
    b.cantitate = Decimal(2);
    b.UM = QStringLiteral("BUC");
    b.UM_SUPL = QString();
    b.Cod_vamal = QStringLiteral("62046200");
    b.Denumire = QStringLiteral("Nasturi");
    b.Tara_origine = QStringLiteral("de");
    b.Brutto = Decimal(1);
    b.Netto = dec("0.995");
    b.Consum_DV_Numar = QStringLiteral("12346");
    b.Consum_DV_Data = QDate();
    return {a, b};
}

// For k = 2: 2.25 in Valoare_Valuta, 4.125 in ValoareMateriale, 20 in Valoare_Lei, gross 2.5 and
// net 2. Colete and the consumed declaration are never set, and the material value always ends in
// half a cent.
inline QList<ExportSadArticle> exportBulk(int n)
{
    QList<ExportSadArticle> articles;
    for (int k = 1; k <= n; ++k) {
        ExportSadArticle a;
        a.DV_Data = QDate(2011, 5, 20);
        a.Cod_Vama = QStringLiteral("ROTM8100");
        a.Valoare_Valuta = Decimal(k) + dec("0.25");
        a.ValoareMateriale = Decimal(2 * k) + dec("0.125");
        a.Valoare_Lei = Decimal(10 * k);
        a.Curs_Schimb = dec("4.5");
        a.cantitate = Decimal(k);
        a.UM = QStringLiteral("BUC");
        a.Cod_vamal = QStringLiteral("6204620011");
        a.Denumire = QStringLiteral("Produs");
        a.Tara_origine = QStringLiteral("ro");
        a.Brutto = Decimal(k) + dec("0.5");
        a.Netto = Decimal(k);
        articles << a;
    }
    return articles;
}

} // namespace tarvix::test::sad
