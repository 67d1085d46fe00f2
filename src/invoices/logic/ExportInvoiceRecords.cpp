/*
 * Reads and changes the header rows of export invoices: it describes the list's record set, opens
 * and stores a single header, and closes or deletes an invoice. Number and date together identify
 * a row throughout. Header edits go through a RecordSet, from openInvoiceHeader by way of
 * startNewInvoice for a new row to storeInvoiceHeader. Closing and deleting bypass it and share
 * changeOpenInvoice, which locks the row, checks its state and runs one statement in a single
 * transaction.
 */
#include "ExportInvoiceRecords.h"

#include "database/ResultSet.h"
#include "database/EngineDialect.h"
#include "database/TransactionGuard.h"

namespace tarvix::invoices {

namespace {

const QString kHeaderTable = QStringLiteral("Factura_Export_Antet");

QStringList invoiceKeyFields()
{
    return {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data")};
}

QDate dateOf(const QVariant& value)
{
    // Date-time and plain date values both end as a QDate, so a time part never enters the key.
    return value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
}

// Whether the invoice exists and is closed, read inside the caller's transaction. A flag that
// is Null counts as open.
std::optional<bool> closedState(const db::Database& firm, const db::SqlCondition& where)
{
    const db::ResultSet rows =
        firm.query(QStringLiteral("SELECT COALESCE(Inchisa, 0) FROM Factura_Export_Antet") + where.where(),
                   where.params);
    // The empty optional keeps "no such invoice" apart from "open". Any nonzero flag counts as
    // closed, -1 as well as 1.
    if (rows.rowCount() == 0)
        return std::nullopt;
    return rows.value(0, 0).toInt() != 0;
}

} // namespace

const QStringList& invoiceHeaderFields()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. openInvoiceHeader selects exactly these columns; the number and date must remain
    // among them, as currentInvoiceKey reads both.
    static const QStringList fields{
        QStringLiteral("Document_Numar"),    QStringLiteral("Document_Data"),     QStringLiteral("Fel_Op"),
        QStringLiteral("Regim"),             QStringLiteral("Moneda"),            QStringLiteral("Curs_Schimb"),
        QStringLiteral("Nr_DVE"),            QStringLiteral("Data_DVE"),          QStringLiteral("Nume"),
        QStringLiteral("Functie"),           QStringLiteral("Tip_Factura"),       QStringLiteral("Cod_Vanzator"),
        QStringLiteral("Vanzator"),          QStringLiteral("VAT_No_Vanzator"),   QStringLiteral("Cod_Destinatar"),
        QStringLiteral("Destinatar"),        QStringLiteral("VAT_No_Destinatar"), QStringLiteral("Cod_Cumparator"),
        QStringLiteral("Cumparator"),        QStringLiteral("VAT_No_Cumparator"), QStringLiteral("Cond_Livrare"),
        QStringLiteral("Loc_Livrare"),       QStringLiteral("Info_Livrare"),      QStringLiteral("Info_Plata"),
        QStringLiteral("Info_Transport"),    QStringLiteral("Numar_Doc_Transport"), QStringLiteral("AutoNumar"),
        QStringLiteral("Info_Comanda"),      QStringLiteral("Info_Ambalare"),     QStringLiteral("Alte_Comentarii"),
        QStringLiteral("Adauga_desc_1"),     QStringLiteral("Adauga_valoare_1"),  QStringLiteral("Adauga_desc_2"),
        QStringLiteral("Adauga_valoare_2"),  QStringLiteral("Adauga_desc_3"),     QStringLiteral("Adauga_valoare_3"),
        QStringLiteral("Scade_desc"),        QStringLiteral("Scade_valoare"),     QStringLiteral("Text_Standard"),
        QStringLiteral("SeIncaseaza"),       QStringLiteral("Inchisa"),
    };
    return fields;
}

const QList<db::DocumentListColumn>& invoiceListColumns()
{
    // These entries also form the SELECT of invoiceListOptions, in this order. Document_Numar,
    // Document_Data and Data_DVE have to stay, because the options name them as key or date
    // columns and invoiceKeyAt reads the first two.
    static const QList<db::DocumentListColumn> columns{
        {QStringLiteral("Document_Numar"), QStringLiteral("Doc Numar"), 1100, false, false},
        {QStringLiteral("Document_Data"), QStringLiteral("Doc Data"), 1000, true, false},
        {QStringLiteral("SeIncaseaza"), QStringLiteral("Se incaseaza"), 900, true, true},
        {QStringLiteral("Nr_DVE"), QStringLiteral("DVE Numar"), 1000, false, false},
        {QStringLiteral("Data_DVE"), QStringLiteral("DVE Data"), 1000, false, false},
        {QStringLiteral("Cod_Destinatar"), QStringLiteral("Destinatar"), 1100, false, false},
        {QStringLiteral("Cod_Cumparator"), QStringLiteral("Comparator"), 1100, false, false},
        {QStringLiteral("Fel_Op"), QStringLiteral("Fel"), 650, true, false},
        {QStringLiteral("Regim"), QStringLiteral("Regim"), 700, false, false},
        {QStringLiteral("Cond_Livrare"), QStringLiteral("Livare"), 700, false, false},
        {QStringLiteral("Numar_Doc_Transport"), QStringLiteral("Nr doc. transp."), 1200, false, false},
        {QStringLiteral("Moneda"), QStringLiteral("Moneda"), 900, false, false},
        {QStringLiteral("Curs_Schimb"), QStringLiteral("Curs"), 900, false, false},
        {QStringLiteral("Inchisa"), QStringLiteral("Inchisa"), 700, true, true},
    };
    return columns;
}

QList<db::RecordSetSortKey> invoiceDocumentOrder()
{
    // True marks a descending key. An invoice of 5 March comes before one of 3 March; on the same
    // day the later Data_DVE decides, then number, regime and invoice number ascending.
    return {{QStringLiteral("Document_Data"), true},
            {QStringLiteral("Data_DVE"), true},
            {QStringLiteral("Nr_DVE"), false},
            {QStringLiteral("Regim"), false},
            {QStringLiteral("Document_Numar"), false}};
}

QList<db::RecordSetSortKey> invoiceDeclarationOrder()
{
    // The same five keys with the invoice date moved to the end. As in the other order, number and
    // date are both included, so rows with different keys never tie.
    return {{QStringLiteral("Data_DVE"), true},
            {QStringLiteral("Nr_DVE"), false},
            {QStringLiteral("Regim"), false},
            {QStringLiteral("Document_Numar"), false},
            {QStringLiteral("Document_Data"), true}};
}

db::RecordSetOptions invoiceListOptions(const QList<db::RecordSetSortKey>& order)
{
    QStringList fields;
    for (const db::DocumentListColumn& column : invoiceListColumns())
        fields << column.field;
    db::RecordSetOptions options;
    // No table is named in these options, unlike a writable header set, which keeps the list
    // read-only.
    options.sql = QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + kHeaderTable;
    options.keyColumns = invoiceKeyFields();
    options.orderBy = order;
    options.dateColumns = {QStringLiteral("Document_Data"), QStringLiteral("Data_DVE")};
    return options;
}

std::optional<db::ExportInvoiceKey> invoiceKeyAt(const db::RecordSet& list, int row)
{
    // Covers -1 for no selection as well as a row beyond the end, before any value is read.
    if (row < 0 || row >= list.rowCount())
        return std::nullopt;
    const QVariant number = list.value(row, list.columnIndex(QStringLiteral("Document_Numar")));
    const QString text = number.isNull() ? QString() : number.toString();
    // A null, an empty text and a single blank all count as no number, so the caller gets no key
    // to act on.
    if (text.isEmpty() || text == QLatin1String(" "))
        return std::nullopt;
    return db::ExportInvoiceKey{text, dateOf(list.value(row, list.columnIndex(QStringLiteral("Document_Data"))))};
}

std::unique_ptr<db::RecordSet> openInvoiceHeader(const db::Database& firm,
                                                 const std::optional<db::ExportInvoiceKey>& key, bool writable)
{
    db::RecordSetOptions options;
    options.sql = QStringLiteral("SELECT ") + invoiceHeaderFields().join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
        + kHeaderTable;
    if (key) {
        // The key's values travel as bound parameters, so its condition text and its params must
        // be set together.
        const db::SqlCondition where = key->condition();
        options.sql += where.where();
        options.params = where.params;
    } else {
        // The query still yields the columns, giving startNewInvoice a set to add its row to.
        options.sql += QStringLiteral(" WHERE 1 = 0"); // a new invoice: no row
    }
    options.keyColumns = invoiceKeyFields();
    // Naming the table is what lets the set write back, so a viewing window passes false.
    if (writable)
        options.table = kHeaderTable;
    options.dateColumns = {QStringLiteral("Document_Data"), QStringLiteral("Data_DVE")};
    return db::RecordSet::open(firm, options);
}

void startNewInvoice(db::RecordSet& header, const QString& firmFiscalCode)
{
    // The row has to be added before its values are set. It reaches the database only when
    // storeInvoiceHeader runs.
    header.addNew();
    header.setValue(QStringLiteral("SeIncaseaza"), 1);
    header.setValue(QStringLiteral("Inchisa"), 0);
    header.setValue(QStringLiteral("Cod_Vanzator"), firmFiscalCode);
}

void storeInvoiceHeader(db::RecordSet& header)
{
    // A false result drops the pending edit. A DbError thrown by update() skips cancelUpdate, so
    // the user's entries remain for another try.
    if (!header.update())
        header.cancelUpdate();
}

db::ExportInvoiceKey currentInvoiceKey(const db::RecordSet& header)
{
    // A null number becomes an empty text and a null date an invalid one, so a half-filled new row
    // gives a key that identifies no stored invoice yet.
    const QVariant number = header.value(QStringLiteral("Document_Numar"));
    return {number.isNull() ? QString() : number.toString(), dateOf(header.value(QStringLiteral("Document_Data")))};
}

std::optional<bool> invoiceClosed(const db::Database& firm, const db::ExportInvoiceKey& key)
{
    // No lock is taken, so the answer can be out of date when the caller acts on it; closeInvoice
    // and deleteInvoice therefore check again for themselves.
    return closedState(firm, key.condition());
}

namespace {

// Runs `statement` (ended by the key's condition) on an open invoice, its state read in the same
// transaction: a closed invoice and a missing one change nothing.
InvoiceChange changeOpenInvoice(const db::Database& firm, const db::ExportInvoiceKey& key, const QString& statement)
{
    // One condition serves the lock, the state check and the change, so all three concern the same
    // row.
    const db::SqlCondition where = key.condition();
    db::TransactionGuard transaction(firm);
    // The invoice's state holds until the change: a workstation closing or deleting it meanwhile
    // waits, then finds it as this one left it.
    firm.engineDialect().lockRowsUntilTransactionEnds(
        firm, QStringLiteral("Factura_Export_Antet"), where,
        QStringLiteral("factura %1 din %2").arg(key.Document_Numar, key.Document_Data.toString(QStringLiteral("dd.MM.yyyy"))));
    // Has to follow the lock: read earlier, the state could change before the statement runs. Both
    // early returns below leave without a commit and with nothing changed.
    const std::optional<bool> closed = closedState(firm, where);
    if (!closed)
        return InvoiceChange::Missing;
    if (*closed)
        return InvoiceChange::Closed;
    // The condition is appended as it stands, so statement must not have a WHERE of its own.
    firm.exec(statement + where.where(), where.params);
    transaction.commit();
    return InvoiceChange::Done;
}

} // namespace

InvoiceChange closeInvoice(const db::Database& firm, const db::ExportInvoiceKey& key)
{
    // Closing a second time returns Closed, since the first call already set the flag.
    return changeOpenInvoice(firm, key, QStringLiteral("UPDATE Factura_Export_Antet SET Inchisa = 1"));
}

InvoiceChange deleteInvoice(const db::Database& firm, const db::ExportInvoiceKey& key)
{
    // The statement names the header table alone; no separate one is issued for the lines.
    return changeOpenInvoice(firm, key, QStringLiteral("DELETE FROM Factura_Export_Antet"));
}

} // namespace tarvix::invoices
