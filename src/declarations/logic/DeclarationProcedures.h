#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"
#include "database/ResultSet.h"

namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix::declarations {

// IMP_GENERARE_SAD (and IMP_GENERARE_SAD_Detaliu, the same rows: a group that keeps its
// documents apart has its articles numbered apart already): one row per declaration article
// (Art_DV) of the group, in article order. Rule: an article sums its lines' Colete (Null when
// none of them has any), Valoare_Valuta, Valoare_Lei, Cantitate (as cantitate), Brut and Net;
// it takes Cod_Vamal, Denumire, UM, UM_Supl, Tara_Origine, Preferinte and ASY_Aditional from its
// first line (entry key, then position), which the lines of one article share by the numbering
// rule; DV_Data, Cod_Vama, Termen, Moneda (as MonedaTransp) and Curs_Schimb (also as
// Valoare_Transport_Curs) from its first line's entry. The entries keep no transport cost of
// their own (it is spread into the lines' values when they are calculated), so
// Valoare_Transport is 0. Throws DbError for a line of the group without an article number.
db::ResultSet importDeclarationArticles(const db::Database& firm, const db::DvGroupKey& group);

// IMP_SAD_Antet: one row for the group, from its first entry (entry key order), its supplier
// (Furnizori) and the firm's row of Firme in the common database (bank and account; Null when
// the common database is not given).
db::ResultSet importDeclarationHeader(const db::Database& firm, const db::Database& common, const db::DvGroupKey& group,
                                      const QString& fiscalCode);

// EXP_SAD_Antet: one row for the export declaration, from its first delivery, the delivery's
// consignee (Furnizori by Cod_Destinatar) and the firm's row of Firme.
db::ResultSet exportDeclarationHeader(const db::Database& firm, const db::Database& common,
                                      const db::DeclarationKey& declaration, const QString& fiscalCode);

// EXP_Generare_SAD_Lohn: one row per line of the declaration's closed deliveries (delivery key,
// then position). Rule: the labour value (Valoare_Valuta) is the line's; the materials value
// (ValoareMateriale) is what the delivery's consumption rows of the line's product took, each
// quantity taken (consumed and waste) at the lei value per base unit of the entry line it came from, shared over
// the delivery's lines of that product by their quantities, in the delivery's currency at its
// rate; Valoare_Lei is labour and materials in lei. Netto and Brutto are the quantity times the
// product's net weight per base unit (Null when the product has none).
db::ResultSet exportLabourArticles(const db::Database& firm, const db::DeclarationKey& declaration);

// EXP_Generare_SAD_Retur: one row per consumption row of the declaration's closed deliveries
// (goods returned as they came): the consumed article, its quantity and unit, the entry line's
// customs code, origin and supplementary unit, its value, gross and net mass in proportion to
// the quantity taken (Valoare_Lei the lei value, ValoareMateriale the same in the delivery's
// currency, Valoare_Valuta 0) and the import declaration it came from (Consum_DV_Numar,
// Consum_DV_Data).
db::ResultSet exportReturnArticles(const db::Database& firm, const db::DeclarationKey& declaration);

// Registers the five procedures (and IMP_GENERARE_SAD_Detaliu) for callers that get a name from
// data. Registering twice changes nothing.
void registerDeclarationProcedures(db::ProcedureRegistry& registry);

} // namespace tarvix::declarations
