#include "ExportSad.h"

#include "SadFields.h"
#include "SadRows.h"
#include "SadText.h"

namespace tarvix::declarations {

QList<ExportSadArticle> exportSadArticles(const db::ResultSet& rows)
{
    QList<ExportSadArticle> articles;
    articles.reserve(rows.rowCount());
    const bool returned = rows.hasField(QStringLiteral("Consum_DV_Numar"));
    for (int i = 0; i < rows.rowCount(); ++i) {
        const SadRowReader r(rows, i);
        ExportSadArticle a;
        a.DV_Data = r.date("DV_Data");
        a.Cod_Vama = r.text("Cod_Vama");
        a.Valoare_Valuta = r.number("Valoare_Valuta");
        a.ValoareMateriale = r.number("ValoareMateriale");
        a.Valoare_Lei = r.number("Valoare_Lei");
        a.Curs_Schimb = r.number("Curs_Schimb");
        a.Colete = r.packages("Colete");
        a.cantitate = r.number("cantitate");
        a.UM = r.text("UM");
        a.UM_SUPL = r.text("UM_SUPL");
        a.Cod_vamal = r.text("Cod_vamal");
        if (a.Cod_vamal.isEmpty())
            r.number("Cod_vamal"); // refuses: a missing tariff code
        a.Denumire = r.text("Denumire");
        a.Tara_origine = r.text("Tara_origine");
        a.Brutto = r.number("Brutto");
        a.Netto = r.number("Netto");
        if (returned) {
            a.Consum_DV_Numar = r.text("Consum_DV_Numar");
            a.Consum_DV_Data = r.date("Consum_DV_Data");
        }
        articles << a;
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
    case ExportSadValue::Nimic:
        break;
    }
    return std::nullopt;
}

Decimal exportDeclaredAmount(const QList<ExportSadArticle>& articles, ExportSadValue first)
{
    Decimal total;
    for (const ExportSadArticle& a : articles)
        total += exportSadValue(a, first).value_or(Decimal()).round(2, Decimal::Rounding::HalfAwayFromZero);
    return total;
}

namespace {

// Rule (marks and packages, export): as the import's, with "0" for the packages total of
// MARCI1 and "99" for the packages' kind.
void exportMarks(SadValues& v, SadMarks marks, const ExportSadArticle& a, bool first, const SadSeparators& separators)
{
    const bool packages = a.Colete && *a.Colete != 0;
    const QString colete = packages ? QString::number(*a.Colete) : QString();
    const QString quantity = quantityWithUnit(a.cantitate, a.UM, separators);
    switch (marks) {
    case SadMarks::DinColete:
        v[QStringLiteral("marci_1")] = QStringLiteral("DIN 0 COLETE");
        v[QStringLiteral("marci_2")] = first ? QStringLiteral("0") : QString();
        v[QStringLiteral("colete_1")] = first ? QStringLiteral("0") : QString();
        v[QStringLiteral("colete_2")] = first ? QStringLiteral("99") : QString();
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
    v[QStringLiteral("colete_2")] = packages ? QStringLiteral("99") : QString();
}

} // namespace

SadBuilt buildExportSad(const SadHeader& header, SadMarks marks, const ExportSadOptions& choice,
                        const QList<ExportSadArticle>& articles, const QList<AttachedDocument>& documents,
                        const SadOptions& options)
{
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
        SadValues v;
        v[QStringLiteral("articol")] = i + 1;
        exportMarks(v, marks, a, i == 0, sep);
        v[QStringLiteral("Cod_vamal_8")] = tariffNumber(a.Cod_vamal);
        v[QStringLiteral("Cod_vamal_ext")] = tariffExtension(a.Cod_vamal);
        v[QStringLiteral("descriere")] =
            quantityWithUnit(a.cantitate, a.UM, sep) + QStringLiteral(" - ") + sadUpper(a.Denumire);
        v[QStringLiteral("Tara_origine")] = sadUpper(a.Tara_origine);
        v[QStringLiteral("Brutto")] = a.Brutto.toVariant();
        v[QStringLiteral("Netto")] = a.Netto.toVariant();
        // Rule (A26): the previous document is the window's for an export after processing, and
        // "<number>/<date>" of the import declaration drawn on for a return of goods.
        v[QStringLiteral("Doc_Precedent")] = choice.kind == ExportSadKind::Lohn
                                                 ? header.Doc_Precedent
                                                 : a.Consum_DV_Numar + QLatin1Char('/')
                                                       + sadArticleDate(a.Consum_DV_Data, sep);
        v[QStringLiteral("cantitate_supl")] = writesSupplementaryQuantity(a.UM_SUPL) ? a.cantitate.toVariant() : QVariant();
        v[QStringLiteral("Valoare_Lei")] = a.Valoare_Lei.toVariant();
        v[QStringLiteral("Curs_Schimb")] = a.Curs_Schimb.toVariant();
        v[QStringLiteral("valoare_1")] = exportSadValue(a, choice.first).value_or(Decimal()).toVariant();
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
