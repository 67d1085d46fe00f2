#pragma once

#include "DeclarationBalances.h"

namespace tarvix::discharge {

// The register of closing declarations (DVE_TOATE): one row per numbered delivery declaration
// (DV_Numar, DV_Data, Cod_vama of Iesiri_Antet) that the selection names, columns DV_Numar,
// DV_Data, Cod_Vama, Fel_Op, Regim, Numar_Inreg_BV, Data_Inreg_BV, Nr_Intern, in the order of
// date, number and customs office.
db::ResultSet dveRegister(const db::Database& firm, const DischargeSelection& selection);

// What a closing declaration's closings consumed (DVE_Return_Cantitate): the net quantity and
// the waste of its deliveries' consumption rows, exact to 6 decimals.
struct ConsumedQuantities {
    Decimal quantity;
    Decimal waste;
};
ConsumedQuantities dveConsumedQuantities(const db::Database& firm, const db::DeclarationKey& dve);

// What a closing declaration released of the duties (DVE_Return_Taxare). Rule: each consumption
// row takes of its entry line's tax rows, by payment category, the part its quantity (net and
// waste) is of the line's base quantity (a line of base quantity 0 gives nothing); the parts are
// summed exactly (linePart), unrounded, and shown rounded by dveFigure.
struct ReleasedDuties {
    Decimal guaranteed;
    Decimal paid;
    Decimal recorded;
};
ReleasedDuties dveReleasedDuties(const db::Database& firm, const db::DeclarationKey& dve);
// Rule: a released amount as the financial information shows it: 2 decimals, ties to the even
// digit (0.125 -> 0.12, 0.135 -> 0.14).
Decimal dveFigure(const Decimal& amount);

// The closings that discharged a suspended declaration (DVOT_Return_Lista_DVE): per delivery
// whose consumption rows took from the declaration's entries, its declaration (empty while not
// numbered: such a closing still discharges), its key and the quantity taken (net and waste).
// Columns DV_Numar, DV_Data, Cod_Vama, Document_Numar, Document_Data, Cantitate, Numerotat.
db::ResultSet dvotClosings(const db::Database& firm, const db::DeclarationKey& dvot);
// The suspended declarations a closing declaration discharged (DVE_Return_Lista_DVOT): per
// declaration of the entries its deliveries consumed from, the quantity taken. Columns DV_Numar,
// DV_Data, Cod_Vama, Cantitate.
db::ResultSet dveDischargedDeclarations(const db::Database& firm, const db::DeclarationKey& dve);

} // namespace tarvix::discharge
