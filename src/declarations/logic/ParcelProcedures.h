#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"
#include "database/ResultSet.h"

namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix::declarations {

// IMP_Colet_Rovev / IMP_Colet_Rovev_Lung (`detailed`): what the parcel receives of one import
// declaration (DV_Numar, DV_Data, Cod_Vama of its entries). Every row repeats the header of the
// declaration's first entry (entry key order): Fel_Op, Regim, DV_Numar, DV_Data, CF_Garant,
// Termen, Moneda, Curs_Schimb, Autorizatie_Nr, Autorizatie_Data, EUR1_Nr; then Crt, Denumire,
// Cod_Vamal, Proc_Taxe, Preferinte, UM, Rata, Cantitate, Valoare_Lei, Taxe_LEI (duty "01"),
// Comision_LEI (commission "09"), TVA_LEI (VAT "03"), each tax the sum of its rows, Null when the
// line has none. The short variant gives one row per declaration article (Crt its article
// number, Art_DV): the lines of the article summed (quantity, lei value, taxes), the rest taken
// from its first line. The detailed variant gives every entry line on a row of its own, Crt its
// position in the parcel (Nr_LUGO, which the duty chain numbers). A line the chain has not
// numbered takes its row's place (1, 2, …). Rows in the order of entry key and line position. The
// entries keep no yield rate: Rata is Null.
db::ResultSet importParcelRows(const db::Database& firm, const db::DeclarationKey& declaration, bool detailed);

// DVE_Colet_Rovev / DVE_Colet_Rovev_Lung (`detailed`): the import declaration lines one closing
// operation consumed (the consumption rows of its deliveries: DV_Numar, DV_Data, Cod_vama of
// Iesiri_Antet). Columns DV_Numar, DV_Data, Fel_Op, Regim (of the operation's first delivery,
// repeated), Consum_DV_Numar, Consum_DV_Data, Crt (the consumed line's article number),
// CantitateConsumata (net and waste), Preferinte (of the consumed entry line). The short
// variant sums the rows of one declaration article (declaration number, date, article), in the
// order each first appears; the detailed variant gives every consumption row, in the order written.
db::ResultSet closingParcelRows(const db::Database& firm, const db::DeclarationKey& declaration, bool detailed);

// DVE_Colet_Rovev_ProdComp: the compensating products of a closing operation, one row per line of
// its deliveries (delivery key, then position): DV_Numar, DV_Data, Pozitia (1, 2, … in that
// order), Cod_Vamal, Denumire, UM, Cantitate.
db::ResultSet closingParcelProducts(const db::Database& firm, const db::DeclarationKey& declaration);

// Registers the five procedures (parameters: number, date, customs office). Registering twice
// changes nothing.
void registerParcelProcedures(db::ProcedureRegistry& registry);

} // namespace tarvix::declarations
