#pragma once

#include "SadDeclaration.h"

#include "database/ResultSet.h"

namespace tarvix::declarations {

// One declaration article of an import declaration group, as IMP_GENERARE_SAD returns it.
struct ImportSadArticle : SadArticleGoods {
    QDate Termen;
    QString MonedaTransp;
    Decimal Valoare_Valuta;
    Decimal Valoare_Transport;
    Decimal Brut;
    Decimal Net;
    QString Preferinte;
    QString ASY_Aditional;
    std::optional<Decimal> Valoare_Transport_Curs;
};

// The rows of IMP_GENERARE_SAD (or _Detaliu) as articles, columns by name. Refuses (SadRefusal,
// naming the article and the column) a missing Cod_vamal, cantitate, Curs_Schimb, Brut, Net,
// Valoare_Valuta, Valoare_Transport or Valoare_Lei, and a Colete that is not a whole number.
QList<ImportSadArticle> importSadArticles(const db::ResultSet& rows);

// The totals of the general segment, exact: packages (a missing Colete counts 0), currency
// value, transport cost and lei value of all the articles.
struct ImportSadTotals {
    qint64 packages = 0;
    Decimal invoice;
    Decimal transport;
    Decimal lei;
};
ImportSadTotals importSadTotals(const QList<ImportSadArticle>& articles);
// The invoice amount the declaration states (G36, G68), from which A86 takes its whole units.
Decimal importDeclaredInvoice(const ImportSadTotals& totals);

// The import declaration file of these articles (at least one; SadRefusal "Nimic de generat"
// otherwise), the attached documents after them.
SadBuilt buildImportSad(const SadHeader& header, SadMarks marks, const QList<ImportSadArticle>& articles,
                        const QList<AttachedDocument>& documents, const SadOptions& options);

} // namespace tarvix::declarations
