/*
 * Recalculates one entry by one of two routes chosen from its origin. The user's boxes are first
 * turned into a complete run with defaults, and both routes draw on that same run, so an empty box
 * means the same in either. Nothing is validated here; refusals come from the called calculations.
 */
#include "DocumentRecalculation.h"

#include "EntryProcedures.h"

namespace tarvix::entries {

// Rule: origin "IM" in any case is the import way; see the header.
bool recalculatedAsImport(const SelectedEntry& entry)
{
    return entry.Provenienta.trimmed().compare(QLatin1String("IM"), Qt::CaseInsensitive) == 0;
}

// Rule: empty boxes are 0, and "EUR" for the currency; see the header.
DocumentDutyRun documentRecalculationRun(const db::EntryKey& key, const DocumentRecalculationValues& values,
                                         int leiDecimals, int currencyDecimals)
{
    DocumentDutyRun run;
    run.key = key;
    run.rate = values.rate.value_or(Decimal());
    run.addedAmount = values.addedAmount.value_or(Decimal());
    // A currency of blanks alone counts as empty; any other text is passed on untrimmed.
    run.addedCurrency = values.addedCurrency.trimmed().isEmpty() ? QStringLiteral("EUR") : values.addedCurrency;
    run.addedRate = values.addedRate.value_or(Decimal());
    run.leiDecimals = leiDecimals;
    run.currencyDecimals = currencyDecimals;
    return run;
}

void recalculateDocument(const db::Database& firm, const SelectedEntry& entry,
                         const DocumentRecalculationValues& values, int leiDecimals, int currencyDecimals)
{
    const DocumentDutyRun run = documentRecalculationRun(entry.key, values, leiDecimals, currencyDecimals);
    // The return keeps the routes exclusive: falling through would work the values a second time.
    if (!recalculatedAsImport(entry)) {
        calculateDocumentDuties(firm, run);
        return;
    }
    EntryValueInputs inputs;
    inputs.rate = run.rate;
    inputs.addedAmount = run.addedAmount;
    inputs.addedAmountRate = run.addedRate;
    inputs.leiDecimals = run.leiDecimals;
    inputs.currencyDecimals = run.currencyDecimals;
    recalculateEntryValues(firm, run.key, inputs);
}

} // namespace tarvix::entries
