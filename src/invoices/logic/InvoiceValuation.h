#pragma once

#include "core/Decimal.h"
#include "database/Database.h"
#include "database/DocumentKeys.h"

#include <QString>
#include <optional>

namespace tarvix::invoices {

// The calculation modes of the take-over from deliveries; the code is the text before the
// hyphen of an entry of Frm_Fact_Exp_Preluare.CMB_ModCalcul.txt.
enum class ValuationMode {
    Labour = 1,             // "1": the delivery line's own value (the processing labour)
    Materials = 2,          // "2": the materials the line's product consumed
    LabourAndMaterials = 3, // "3": both
};

// The mode a code names ("1", "2", "3", blanks around it ignored); nullopt for any other code.
std::optional<ValuationMode> valuationMode(const QString& code);

// An amount in the currency it was written in, with that document's exchange rate (lei for one
// unit of the currency; may be missing when the currency is the invoice's).
struct SourceAmount {
    Decimal amount;
    QString currency;
    std::optional<Decimal> rate;
};

// The invoice's currency and exchange rate.
struct InvoiceCurrency {
    QString currency;
    std::optional<Decimal> rate;
};

// An amount brought to the invoice's currency, exact (not rounded): an amount already in the
// invoice's currency is taken as it is; any other goes to lei at its own document's rate and
// from lei to the invoice's currency at the invoice's rate. A rate that is needed and missing
// (or not above 0) is refused with a message naming whose rate it is.
Decimal toInvoiceCurrency(const SourceAmount& source, const InvoiceCurrency& invoice);

// One invoice line's exact amounts in the invoice's currency, before rounding.
struct LineSources {
    Decimal labour;         // the delivery line's value
    Decimal materialsNet;   // the consumed materials without their waste
    Decimal materialsWaste; // the waste alone
};

// What the valuation writes on a line. Each amount is worked from the exact sources and rounded
// once, to the currency decimals, half away from zero:
//   Valoare_1 labour, Valoare_2 materials without waste, Valoare_3 materials with waste,
//   Valoare_4 labour + materials without waste, Valoare_5 labour + materials with waste;
// Valoare is the one of them that the mode and the waste flag choose (mode 1: Valoare_1; mode 2:
// Valoare_2, or Valoare_3 with waste; mode 3: Valoare_4, or Valoare_5 with waste), and
// Pret_Unitar = Valoare / Cantitate to 6 decimals (0 for a line without quantity).
struct LineValues {
    Decimal values[5];
    Decimal value;
    Decimal unitPrice;
};
LineValues lineValues(const LineSources& sources, ValuationMode mode, bool withWaste, const Decimal& quantity,
                      int currencyDecimals);

// A line's share of what its product consumed in its delivery: the consumption of the product
// is shared over the delivery's lines of that product by their quantities (exact). A product
// without quantity in the delivery gives nothing.
Decimal materialShare(const Decimal& productMaterials, const Decimal& lineQuantity, const Decimal& productQuantity);

// Fact_Exp_Calcul_Valori: values the invoice's lines that came from delivery lines (lines typed
// by hand keep their values) and stores the mode code on them. Refuses an unknown mode code,
// an invoice that is not stored and a missing rate, writing nothing then. Returns the number of
// lines valued. Runs in one transaction (a savepoint inside the caller's).
int valueInvoiceLines(const db::Database& firm, const db::ExportInvoiceKey& invoice, bool withWaste,
                      const QString& modeCode, int currencyDecimals);

} // namespace tarvix::invoices
