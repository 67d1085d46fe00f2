#pragma once

#include "SadDeclaration.h"

#include "database/ResultSet.h"

namespace tarvix::declarations {

// One declaration article of an export declaration, as EXP_Generare_SAD_Lohn or _Retur return
// it.
struct ExportSadArticle : SadArticleGoods {
    Decimal Valoare_Valuta;   // labour
    Decimal ValoareMateriale; // materials
    Decimal Brutto;
    Decimal Netto;
    QString Consum_DV_Numar; // return of goods: the import declaration drawn on
    QDate Consum_DV_Data;
};

// The rows of the export procedures as articles; the same refusals as the import's (a missing
// Cod_vamal, cantitate, Curs_Schimb, Brutto, Netto, Valoare_Lei, value, or a fractional Colete).
QList<ExportSadArticle> exportSadArticles(const db::ResultSet& rows);

// The declaration kind ("Mod Selectie") and the value options ("Valoare 1", "Valoare 2").
enum class ExportSadKind { Lohn, Retur };
enum class ExportSadValue { Manopera, Materiale, ManoperaMateriale, Nimic };

struct ExportSadOptions {
    ExportSadKind kind = ExportSadKind::Lohn;
    ExportSadValue first = ExportSadValue::Manopera;
    ExportSadValue second = ExportSadValue::Materiale;
};

// Rule: an article's value by an option: labour, materials, their sum (added before rounding),
// or nothing.
std::optional<Decimal> exportSadValue(const ExportSadArticle& article, ExportSadValue option);
// Rule: the declared amount T is the sum of every article's first value, each at 2 decimals
// (half away from zero); so T is the sum of the amounts the articles declare.
Decimal exportDeclaredAmount(const QList<ExportSadArticle>& articles, ExportSadValue first);

SadBuilt buildExportSad(const SadHeader& header, SadMarks marks, const ExportSadOptions& choice,
                        const QList<ExportSadArticle>& articles, const QList<AttachedDocument>& documents,
                        const SadOptions& options);

} // namespace tarvix::declarations
