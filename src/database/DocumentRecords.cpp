/*
 * Opens a document's header and lines as two linked record sets and translates between typed keys
 * and plain value lists. For each kind of document, names() fixes the column order and make()
 * reads values back in that order. The same names select the key columns in openSets() and in the
 * two key readers, whose lists then go to make().
 */
#include "DocumentRecords.h"

namespace tarvix::db {

namespace {

QString selectOf(const QStringList& fields, const QString& table)
{
    return QStringLiteral("SELECT %1 FROM %2").arg(fields.join(QStringLiteral(", ")), table);
}

} // namespace

QStringList DocumentKeyFields<EntryKey>::names()
{
    return {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"), QStringLiteral("Cod_Magazie"),
            QStringLiteral("Cod_Intrare")};
}

// Reads by position, so it must follow the order of names(). A list that is too short gives empty
// texts or an invalid date, because value() returns an invalid variant past the end.
EntryKey DocumentKeyFields<EntryKey>::make(const QVariantList& values)
{
    return {values.value(0).toString(), values.value(1).toDate(), values.value(2).toString(),
            values.value(3).toString()};
}

QStringList DocumentKeyFields<DeliveryKey>::names()
{
    return {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"), QStringLiteral("Cod_Magazie_Sursa"),
            QStringLiteral("Cod_Intrare_Sursa")};
}

// The positions match the names() just above, whose last two columns differ from those of an
// import entry.
DeliveryKey DocumentKeyFields<DeliveryKey>::make(const QVariantList& values)
{
    return {values.value(0).toString(), values.value(1).toDate(), values.value(2).toString(),
            values.value(3).toString()};
}

QStringList DocumentKeyFields<ExemptionInvoiceKey>::names()
{
    return {QStringLiteral("Numar_Factura"), QStringLiteral("Data_Factura")};
}

ExemptionInvoiceKey DocumentKeyFields<ExemptionInvoiceKey>::make(const QVariantList& values)
{
    return {values.value(0).toString(), values.value(1).toDate()};
}

bool DocumentRecordSets::onRow() const
{
    // The header is null until openSets() has run, and its position can lie outside the rows, so
    // all three are tested before a row is used.
    return header && header->position() >= 0 && header->position() < header->rowCount();
}

void DocumentRecordSets::openSets(const Database& firm, const DocumentTables& tables, const QStringList& keyFields,
                                  const SqlCondition& condition, bool writable)
{
    RecordSetOptions head;
    head.sql = selectOf(tables.headerFields, tables.headerTable) + condition.where();
    head.params = condition.params;
    if (writable) {
        head.table = tables.headerTable;
        head.keyColumns = keyFields;
        // Starts from every field read and removes the read-only ones. Key fields stay updatable
        // unless listed there, which is what allows a header to be re-keyed.
        QStringList updatable = tables.headerFields;
        for (const QString& field : tables.headerReadOnly)
            updatable.removeAll(field);
        head.updatableColumns = updatable;
    }

    RecordSetOptions body;
    // There is no WHERE here: the lines are tied to the header's row through the key fields given
    // to openLines() below.
    body.sql = selectOf(tables.lineFields, tables.linesTable);
    body.orderBy = {{tables.linePosition, false}};
    if (writable) {
        body.table = tables.linesTable;
        // The document key alone is shared by all its lines; the position makes each one unique.
        body.keyColumns = QStringList(keyFields) << tables.linePosition;
        body.lockedColumns = keyFields;
    }

    // The header must be opened first, since the lines are opened against a pointer to it. The key
    // fields are passed twice because both tables use the same column names.
    header = RecordSet::open(firm, head);
    lines = RecordSet::openLines(firm, body, header.get(), keyFields, keyFields);
}

std::optional<QVariantList> DocumentRecordSets::storedKeyValues(const RecordSet& header, const QStringList& keyFields)
{
    const int row = header.position();
    // A row still being added has never been stored, so it has no original key to report.
    if (row < 0 || row >= header.rowCount() || header.rowState(row) == RecordSetRow::State::Added)
        return std::nullopt;
    QVariantList values;
    // Reads the original value: if a number stored as 10 is being retyped as 11, this still gives
    // 10, the key under which the row can be found, while currentKeyValues() gives 11.
    for (const QString& field : keyFields)
        values << header.originalValue(row, header.columnIndex(field));
    return values;
}

// Makes no check of the position, unlike storedKeyValues(), so the header should stand on a row,
// as onRow() tells.
QVariantList DocumentRecordSets::currentKeyValues(const RecordSet& header, const QStringList& keyFields)
{
    QVariantList values;
    for (const QString& field : keyFields)
        values << header.value(header.columnIndex(field));
    return values;
}

} // namespace tarvix::db
