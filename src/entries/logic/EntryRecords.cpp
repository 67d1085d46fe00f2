/*
 * Opens an entry's header and lines for its editor, sums the lines, and recalculates the stored
 * values when the editor closes. The closing step works from the header's stored values, not from
 * pending edits, and hands the writing to recalculateEntryValues.
 */
#include "EntryRecords.h"

#include "EntryColumns.h"
#include "EntryProcedures.h"

namespace tarvix::entries {

namespace {

bool flagSet(const QVariant& value)
{
    // Flags count as set when non-zero, whatever number stands for true.
    const auto number = Decimal::fromVariant(value);
    return number && !number->isZero();
}

} // namespace

const db::DocumentTables& EntryRecords::tables()
{
    static const db::DocumentTables kTables{QStringLiteral("Magazie_Antet"), QStringLiteral("Magazie_Continut"),
                                            EntryHeader::fields(),           EntryLine::fields(),
                                            QStringLiteral("Document_Pozitia"), {}};
    return kTables;
}

EntryRecords EntryRecords::open(const db::Database& firm, const db::EntryKey& key, EditorMode mode)
{
    EntryRecords records;
    // The last argument is true for each mode but View, which makes the sets editable.
    records.openAs(firm, tables(), key, mode != EditorMode::View);
    return records;
}

EntryRecords::Totals EntryRecords::totalsOf(const db::RecordSet* lines)
{
    Totals t;
    // Without a line set the totals stay as default-constructed.
    if (!lines)
        return t;
    t.quantity = lines->sum(EntryLine::CantitateSupl);
    t.value = lines->sum(EntryLine::ValoareValuta);
    t.packages = lines->sum(EntryLine::Colete);
    t.gross = lines->sum(EntryLine::Brut);
    t.net = lines->sum(EntryLine::Net);
    return t;
}

bool recalculateOnClosing(const db::Database& firm, const db::RecordSet& header, EditorMode openedAs, int leiDecimals,
                          int currencyDecimals)
{
    if (openedAs == EditorMode::View)
        return false;
    // A header that was never stored has no key, so there is nothing to recalculate.
    const std::optional<db::EntryKey> key = EntryRecords::storedKey(header);
    if (!key)
        return false;
    const int row = header.position();
    // A validated entry keeps its values; one without a rate has nothing to recalculate from.
    if (flagSet(header.originalValue(row, EntryHeader::Validat))
        || header.originalValue(row, EntryHeader::CursSchimb).isNull())
        return false;
    EntryValueInputs inputs;
    // A stored rate that is no number becomes 0, which recalculateEntryValues refuses with a
    // DbError if the entry has lines.
    inputs.rate = Decimal::fromVariant(header.originalValue(row, EntryHeader::CursSchimb)).value_or(Decimal());
    inputs.leiDecimals = leiDecimals;
    inputs.currencyDecimals = currencyDecimals;
    // This checks Validat again in the database, so an entry validated since the header was read
    // throws here. An entry without lines is left as it is, yet the result is still true.
    recalculateEntryValues(firm, *key, inputs);
    return true;
}

} // namespace tarvix::entries
