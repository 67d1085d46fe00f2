#include "ImportSad.h"

#include "SadFields.h"
#include "SadRows.h"
#include "SadText.h"

namespace tarvix::declarations {

QList<ImportSadArticle> importSadArticles(const db::ResultSet& rows)
{
    QList<ImportSadArticle> articles;
    articles.reserve(rows.rowCount());
    for (int i = 0; i < rows.rowCount(); ++i) {
        const SadRowReader r(rows, i);
        ImportSadArticle a;
        a.DV_Data = r.date("DV_Data");
        a.Cod_Vama = r.text("Cod_Vama");
        a.Termen = r.date("Termen");
        a.MonedaTransp = r.text("MonedaTransp");
        a.Colete = r.packages("Colete");
        a.Valoare_Valuta = r.number("Valoare_Valuta");
        a.Valoare_Transport = r.number("Valoare_Transport");
        a.Valoare_Lei = r.number("Valoare_Lei");
        a.cantitate = r.number("cantitate");
        a.UM = r.text("UM");
        a.UM_SUPL = r.text("UM_SUPL");
        a.Cod_vamal = r.text("Cod_vamal");
        if (a.Cod_vamal.isEmpty())
            r.number("Cod_vamal"); // refuses: a missing tariff code
        a.Denumire = r.text("Denumire");
        a.Tara_origine = r.text("Tara_origine");
        a.Brut = r.number("Brut");
        a.Net = r.number("Net");
        a.Preferinte = r.text("Preferinte");
        a.ASY_Aditional = r.text("ASY_Aditional");
        a.Curs_Schimb = r.number("Curs_Schimb");
        a.Valoare_Transport_Curs = r.optionalNumber("Valoare_Transport_Curs");
        articles << a;
    }
    return articles;
}

// Rule: the general segment's totals are the sums over every article row, kept exact; each
// field rounds them once (2 decimals for the currency amounts, 0 for lei and A86).
ImportSadTotals importSadTotals(const QList<ImportSadArticle>& articles)
{
    ImportSadTotals t;
    for (const ImportSadArticle& a : articles) {
        t.packages += a.Colete.value_or(0);
        t.invoice += a.Valoare_Valuta;
        t.transport += a.Valoare_Transport;
        t.lei += a.Valoare_Lei;
    }
    return t;
}

namespace {

bool hasPackages(const std::optional<qint64>& colete)
{
    return colete && *colete != 0;
}

// Rule (marks and packages, A2 A3 A12 A13, import): MARCI1 writes "DIN <total> COLETE" in every
// article and the total and "PC" in the first; the other options write the article's packages
// and "PC" when it has some (MARCI2 falls back to the quantity, MARCI3 always shows it).
void importMarks(SadValues& v, SadMarks marks, const ImportSadArticle& a, bool first, qint64 total,
                 const SadSeparators& separators)
{
    const bool packages = hasPackages(a.Colete);
    const QString colete = packages ? QString::number(*a.Colete) : QString();
    const QString pc = packages ? QStringLiteral("PC") : QString();
    const QString quantity = quantityWithUnit(a.cantitate, a.UM, separators);
    switch (marks) {
    case SadMarks::DinColete:
        v[QStringLiteral("marci_1")] = QStringLiteral("DIN %1 COLETE").arg(total);
        v[QStringLiteral("marci_2")] = first ? QString::number(total) : QString();
        v[QStringLiteral("colete_1")] = first ? QString::number(total) : QString();
        v[QStringLiteral("colete_2")] = first ? QStringLiteral("PC") : QString();
        return;
    case SadMarks::ColeteSauCantitate:
        v[QStringLiteral("marci_1")] = packages ? colete : quantity;
        break;
    case SadMarks::CantitateUm:
        v[QStringLiteral("marci_1")] = quantity;
        break;
    case SadMarks::FaraMarci:
        v[QStringLiteral("marci_1")] = QStringLiteral("FARA MARCI");
        break;
    }
    v[QStringLiteral("marci_2")] = marks == SadMarks::FaraMarci ? QString() : colete;
    v[QStringLiteral("colete_1")] = colete;
    v[QStringLiteral("colete_2")] = pc;
}

} // namespace

SadBuilt buildImportSad(const SadHeader& header, SadMarks marks, const QList<ImportSadArticle>& articles,
                        const QList<AttachedDocument>& documents, const SadOptions& options)
{
    if (articles.isEmpty())
        throw SadRefusal(QStringLiteral("Nimic de generat"));
    const SadSeparators& sep = options.separators;
    const ImportSadTotals totals = importSadTotals(articles);
    const ImportSadArticle& first = articles.first();
    const int n = int(articles.size());

    SadValues g = sadHeaderValues(header);
    g[QStringLiteral("an")] = QString::number((first.DV_Data.isValid() ? first.DV_Data : options.today).year());
    g[QStringLiteral("Cod_Vama")] = first.Cod_Vama;
    g[QStringLiteral("CF")] = header.CF;
    g[QStringLiteral("articole")] = n;
    g[QStringLiteral("colete_total")] = totals.packages;
    g[QStringLiteral("total_valuta")] = totals.invoice.toVariant();
    g[QStringLiteral("total_lei")] = totals.lei.toVariant();
    g[QStringLiteral("termen_zile")] = sadTermDays(first.DV_Data, first.Termen);
    // Rule (transport block G73-G77): with a transport total above 0 (at 2 decimals) its amount,
    // currency, "1,00" and the total; otherwise only "1.00000" and "0".
    const bool transport = totals.transport.round(2, Decimal::Rounding::HalfAwayFromZero) > Decimal(0);
    g[QStringLiteral("transport_suma")] = transport ? totals.transport.toVariant() : QVariant();
    g[QStringLiteral("transport_moneda")] = transport ? first.MonedaTransp : QVariant();
    g[QStringLiteral("transport_unu")] = transport ? Decimal(1).toVariant() : QVariant();
    g[QStringLiteral("transport_total")] = transport ? totals.transport.toVariant() : Decimal(0).toVariant();

    SadBody body(options.codePage);
    writeSadFields(body, importGeneralFields(), g, sep, true);

    for (int i = 0; i < n; ++i) {
        const ImportSadArticle& a = articles.at(i);
        body.setArticle(i + 1);
        SadValues v;
        v[QStringLiteral("articol")] = i + 1;
        importMarks(v, marks, a, i == 0, totals.packages, sep);
        v[QStringLiteral("Cod_vamal_8")] = tariffNumber(a.Cod_vamal);
        v[QStringLiteral("Cod_vamal_ext")] = tariffExtension(a.Cod_vamal);
        v[QStringLiteral("descriere")] =
            quantityWithUnit(a.cantitate, a.UM, sep) + QStringLiteral(" - ") + sadUpper(a.Denumire);
        v[QStringLiteral("Tara_origine")] = sadUpper(a.Tara_origine);
        v[QStringLiteral("Brut")] = a.Brut.toVariant();
        v[QStringLiteral("Net")] = a.Net.toVariant();
        v[QStringLiteral("Preferinte")] = sadPreference(a.Preferinte);
        v[QStringLiteral("ASY_Aditional")] = a.ASY_Aditional;
        v[QStringLiteral("cantitate_supl")] = writesSupplementaryQuantity(a.UM_SUPL) ? a.cantitate.toVariant() : QVariant();
        v[QStringLiteral("Valoare_Valuta")] = a.Valoare_Valuta.toVariant();
        v[QStringLiteral("Valoare_Lei")] = a.Valoare_Lei.toVariant();
        v[QStringLiteral("Curs_Schimb")] = a.Curs_Schimb.toVariant();
        // Rule (article transport A60-A64): an article transport above 0 writes its amount,
        // currency, rate, "1" and whole amount; otherwise "0.00", empty, empty, "1", "0".
        const bool own = a.Valoare_Transport > Decimal(0);
        v[QStringLiteral("transport_suma")] = own ? a.Valoare_Transport.toVariant() : Decimal(0).toVariant();
        v[QStringLiteral("transport_moneda")] = own ? a.MonedaTransp : QVariant();
        v[QStringLiteral("transport_curs")] =
            own && a.Valoare_Transport_Curs ? a.Valoare_Transport_Curs->toVariant() : QVariant();
        writeSadFields(body, importArticleFields(), v, sep, i == 0, &g);
    }
    body.prependCountBlock(importCountSlots(n));
    body.appendDocuments(documents);
    return {sadFileBytes(body.bytes()), n, body.issues()};
}

} // namespace tarvix::declarations
