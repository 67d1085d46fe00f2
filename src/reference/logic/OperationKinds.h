#pragma once

#include "database/RecordSet.h"

#include <memory>

namespace tarvix {

// The kinds of entries and operations (FEL_INTRARI_ANTET) and their tax rows
// (FEL_INTRARI_CONTINUT) as the editor of operation kinds reads and writes them: the kinds in
// the order of their codes, updatable by their internal code, and the tax rows of the current kind
// following it, a new row taking the kind's code.
class OperationKinds {
public:
    // Columns of the kinds, in the order the editor shows them.
    enum KindColumn {
        InternalCode,
        Description,
        Operation,
        Regime,
        TransactionNature,
        DeclarationPayment,
        Suspensive,
        CustomsOperation,
        PartialExemption,
        ExemptionPercent,
        ExemptionMonths,
        LegalFrame
    };
    // Columns of the tax rows.
    enum TaxColumn { TaxKind, TaxCode, TaxDescription, TaxPaymentMode, TaxPercent };

    static db::RecordSetOptions kindsOptions();
    static db::RecordSetOptions taxRowsOptions();
    // Both with the saving rules below as hooks. Throw DbError when the rows cannot be read.
    static std::unique_ptr<db::RecordSet> openKinds(const db::Database& common);
    static std::unique_ptr<db::RecordSet> openTaxRows(const db::Database& common, db::RecordSet& kinds);

    // Before a kind is written: a blank flag is 0, and a kind that is no customs operation
    // is neither suspensive nor partly exempted.
    static void applyKindDefaults(db::RecordSet& kinds);
    // Before a tax row is written: a blank percentage is 100 (the whole tax applies).
    static void applyTaxRowDefaults(db::RecordSet& taxRows);
};

} // namespace tarvix
