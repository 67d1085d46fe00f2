/*
 * Turns the rows of the export procedures into articles, and the articles into the bytes of an
 * export declaration. General values go into one map and each article's values into a map of its
 * own, and writeSadFields writes them all to one shared SadBody. The order of calls on that body
 * matters: general fields, articles in turn, count block, attached documents, and only then the
 * bytes and issues are taken.
 */
#include "ExportSad.h"

#include "SadFields.h"
#include "SadRows.h"
#include "SadText.h"

namespace tarvix::declarations {

QList<ExportSadArticle> exportSadArticles(const db::ResultSet& rows)
{
    QList<ExportSadArticle> articles;
    articles.reserve(rows.rowCount());
    // The presence of this column tells return rows from labour rows; for labour rows the two
    // Consum fields are never read and keep their defaults.
    const bool returned = rows.hasField(QStringLiteral("Consum_DV_Numar"));
    for (int i = 0; i < rows.rowCount(); ++i) {
        const SadRowReader r(rows, i);
        ExportSadArticle a;
        // The cast assigns only the goods part of the article; the export amounts are filled in
        // separately below.
        static_cast<SadArticleGoods&>(a) = readArticleGoods(r);
        a.Valoare_Valuta = r.number("Valoare_Valuta");
        a.ValoareMateriale = r.number("ValoareMateriale");
        a.Brutto = r.number("Brutto");
        a.Netto = r.number("Netto");
        if (returned) {
            a.Consum_DV_Numar = r.text("Consum_DV_Numar");
            a.Consum_DV_Data = r.date("Consum_DV_Data");
        }
        articles << std::move(a);
    }
    return articles;
}

std::optional<Decimal> exportSadValue(const ExportSadArticle& a, ExportSadValue option)
{
    switch (option) {
    case ExportSadValue::Manopera:
        return a.Valoare_Valuta;
    case ExportSadValue::Materiale:
        return a.ValoareMateriale;
    case ExportSadValue::ManoperaMateriale:
        return a.Valoare_Valuta + a.ValoareMateriale;
    // No value is not the same as zero: buildExportSad uses the empty result to leave out the
    // second value's currency and rate.
    case ExportSadValue::Nimic:
        break;
    }
    return std::nullopt;
}

Decimal exportDeclaredAmount(const QList<ExportSadArticle>& articles, ExportSadValue first)
{
    Decimal total;
    // Rounding inside the loop matters: two articles of 10.005 give 10.01 + 10.01 = 20.02, whereas
    // rounding their sum would give 20.01. An empty value adds 0.
    for (const ExportSadArticle& a : articles)
        total += exportSadValue(a, first).value_or(Decimal()).round(2, Decimal::Rounding::HalfAwayFromZero);
    return total;
}

SadBuilt buildExportSad(const SadHeader& header, SadMarks marks, const ExportSadOptions& choice,
                        const QList<ExportSadArticle>& articles, const QList<AttachedDocument>& documents,
                        const SadOptions& options)
{
    // Must come before the first article is taken, since an empty list has none.
    if (articles.isEmpty())
        throw SadRefusal(QStringLiteral("Nimic de generat"));
    const SadSeparators& sep = options.separators;
    const ExportSadArticle& first = articles.first();
    const int n = int(articles.size());
    const Decimal declared = exportDeclaredAmount(articles, choice.first);
    Decimal lei;
    for (const ExportSadArticle& a : articles)
        lei += a.Valoare_Lei;

    SadValues g = sadHeaderValues(header);
    // The year is that of the first article's declaration date, or of options.today while that
    // date is not set.
    g[QStringLiteral("an")] = QString::number((first.DV_Data.isValid() ? first.DV_Data : options.today).year());
    g[QStringLiteral("Cod_Vama")] = first.Cod_Vama;
    g[QStringLiteral("articole")] = n;
    g[QStringLiteral("total_valuta")] = declared.toVariant();
    g[QStringLiteral("total_lei")] = lei.toVariant();
    g[QStringLiteral("valoare_2_semn")] =
        choice.second == ExportSadValue::Nimic ? QStringLiteral("0") : QStringLiteral("3");

    SadBody body(options.codePage);
    writeSadFields(body, exportGeneralFields(), g, sep, true);

    for (int i = 0; i < n; ++i) {
        const ExportSadArticle& a = articles.at(i);
        body.setArticle(i + 1);
        SadValues v = sadArticleValues(a, i + 1, marks, QStringLiteral("0"), QStringLiteral("99"), sep);
        v[QStringLiteral("Brutto")] = a.Brutto.toVariant();
        v[QStringLiteral("Netto")] = a.Netto.toVariant();
        // Rule (A26): the previous document is the window's for an export after processing, and
        // "<number>/<date>" of the import declaration drawn on for a return of goods.
        v[QStringLiteral("Doc_Precedent")] = choice.kind == ExportSadKind::Lohn
                                                 ? header.Doc_Precedent
                                                 : a.Consum_DV_Numar + QLatin1Char('/')
                                                       + sadArticleDate(a.Consum_DV_Data, sep);
        v[QStringLiteral("valoare_1")] = exportSadValue(a, choice.first).value_or(Decimal()).toVariant();
        // Without a second value the amount and its lei are written as 0 while currency and rate
        // stay Null. With one, the lei is the article's whole Valoare_Lei, not the second value
        // times the rate.
        const auto second = exportSadValue(a, choice.second);
        v[QStringLiteral("valoare_2")] = second.value_or(Decimal()).toVariant();
        v[QStringLiteral("valoare_2_moneda")] = second ? QVariant(header.Moneda) : QVariant();
        v[QStringLiteral("valoare_2_curs")] = second ? a.Curs_Schimb.toVariant() : QVariant();
        v[QStringLiteral("valoare_2_lei")] = second ? a.Valoare_Lei.toVariant() : Decimal(0).toVariant();
        writeSadFields(body, exportArticleFields(), v, sep, i == 0, &g);
    }
    body.prependCountBlock(exportCountSlots(n));
    body.appendDocuments(documents);
    return {sadFileBytes(body.bytes()), n, body.issues()};
}

} // namespace tarvix::declarations
