#include "EntryRecords.h"

#include "EntryColumns.h"
#include "EntryProcedures.h"

namespace tarvix::entries {

namespace {

QString selectOf(const QStringList& fields, const QString& table)
{
    return QStringLiteral("SELECT %1 FROM %2").arg(fields.join(QStringLiteral(", ")), table);
}

bool flagSet(const QVariant& value)
{
    // Flags count as set when non-zero, whatever number stands for true.
    const auto number = Decimal::fromVariant(value);
    return number && !number->isZero();
}

} // namespace

EntryRecords EntryRecords::open(const db::Database& firm, const db::EntryKey& key, EditorMode mode)
{
    const bool writable = mode != EditorMode::View;
    const db::SqlCondition condition = key.condition();

    db::RecordSetOptions header;
    header.sql = selectOf(EntryHeader::fields(), QStringLiteral("Magazie_Antet")) + condition.where();
    header.params = condition.params;
    if (writable) {
        header.table = QStringLiteral("Magazie_Antet");
        header.keyColumns = entryKeyFields();
        header.updatableColumns = EntryHeader::fields();
    }

    db::RecordSetOptions lines;
    lines.sql = selectOf(EntryLine::fields(), QStringLiteral("Magazie_Continut"));
    lines.orderBy = {{QStringLiteral("Document_Pozitia"), false}};
    if (writable) {
        lines.table = QStringLiteral("Magazie_Continut");
        lines.keyColumns = entryKeyFields() << QStringLiteral("Document_Pozitia");
        lines.lockedColumns = entryKeyFields();
    }

    EntryRecords records;
    records.header = db::RecordSet::open(firm, header);
    records.lines = db::RecordSet::openLines(firm, lines, records.header.get(), entryKeyFields(), entryKeyFields());
    return records;
}

std::optional<db::EntryKey> EntryRecords::storedKey(const db::RecordSet& header)
{
    const int row = header.position();
    if (row < 0 || row >= header.rowCount() || header.rowState(row) == db::RecordSetRow::State::Added)
        return std::nullopt;
    db::EntryKey key;
    key.Document_Numar = header.originalValue(row, EntryHeader::DocumentNumar).toString();
    key.Document_Data = header.originalValue(row, EntryHeader::DocumentData).toDate();
    key.Cod_Magazie = header.originalValue(row, EntryHeader::CodMagazie).toString();
    key.Cod_Intrare = header.originalValue(row, EntryHeader::CodIntrare).toString();
    return key;
}

db::EntryKey EntryRecords::currentKey(const db::RecordSet& header)
{
    db::EntryKey key;
    key.Document_Numar = header.value(EntryHeader::DocumentNumar).toString();
    key.Document_Data = header.value(EntryHeader::DocumentData).toDate();
    key.Cod_Magazie = header.value(EntryHeader::CodMagazie).toString();
    key.Cod_Intrare = header.value(EntryHeader::CodIntrare).toString();
    return key;
}

EntryRecords::Totals EntryRecords::totals() const
{
    Totals t;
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
    const std::optional<db::EntryKey> key = EntryRecords::storedKey(header);
    if (!key)
        return false;
    const int row = header.position();
    // A validated entry keeps its values; one without a rate has nothing to recalculate from.
    if (flagSet(header.originalValue(row, EntryHeader::Validat))
        || header.originalValue(row, EntryHeader::CursSchimb).isNull())
        return false;
    EntryValueInputs inputs;
    inputs.rate = Decimal::fromVariant(header.originalValue(row, EntryHeader::CursSchimb)).value_or(Decimal());
    inputs.leiDecimals = leiDecimals;
    inputs.currencyDecimals = currencyDecimals;
    recalculateEntryValues(firm, *key, inputs);
    return true;
}

} // namespace tarvix::entries
