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
        static_cast<SadArticleGoods&>(a) = readArticleGoods(r);
        a.Termen = r.date("Termen");
        a.MonedaTransp = r.text("MonedaTransp");
        a.Valoare_Valuta = r.number("Valoare_Valuta");
        a.Valoare_Transport = r.number("Valoare_Transport");
        a.Brut = r.number("Brut");
        a.Net = r.number("Net");
        a.Preferinte = r.text("Preferinte");
        a.ASY_Aditional = r.text("ASY_Aditional");
        a.Valoare_Transport_Curs = r.optionalNumber("Valoare_Transport_Curs");
        articles << std::move(a);
    }
    return articles;
}

// Rule: the general segment's totals are the sums over every article row, kept exact; each
// field rounds them once (2 decimals for the currency amounts, 0 for lei), except the invoice
// amount in whole units (A86), which importDeclaredInvoice gives.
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

// Rule (invoice amount, G36, G68 and A86): the invoice total is declared at 2 decimals, as G36
// shows it; A86 writes that declared amount in whole units, so that it agrees with G36:
// 1244.495 is declared 1244.50, and A86 writes 1245.
Decimal importDeclaredInvoice(const ImportSadTotals& totals)
{
    return totals.invoice.round(2, Decimal::Rounding::HalfAwayFromZero);
}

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
    g[QStringLiteral("total_valuta")] = importDeclaredInvoice(totals).toVariant();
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
        SadValues v = sadArticleValues(a, i + 1, marks, QString::number(totals.packages), QStringLiteral("PC"), sep);
        v[QStringLiteral("Brut")] = a.Brut.toVariant();
        v[QStringLiteral("Net")] = a.Net.toVariant();
        v[QStringLiteral("Preferinte")] = sadPreference(a.Preferinte);
        v[QStringLiteral("ASY_Aditional")] = a.ASY_Aditional;
        v[QStringLiteral("Valoare_Valuta")] = a.Valoare_Valuta.toVariant();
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
