/*
 * Opens an invoice's lines as a record set and holds the arithmetic and checks for a single line.
 * Cells travel as a list indexed by InvoiceLine::Column, the same order in which the SELECT names
 * its columns. followInvoiceLineEdit serves an accepted cell; before a write, missingLineFields,
 * zeroQuantity and settledLine belong in that order, each building on what the one before has
 * ruled out. The line functions return changed copies and leave the caller's cells as they were.
 */
#include "InvoiceLines.h"

#include "database/DbValue.h"
#include "database/RecordSet.h"

namespace tarvix::invoices {

namespace {

// A value that gives no number becomes 0, so the sums and products below need no separate test for
// missing cells.
Decimal lineNumber(const QVariant& value)
{
    return Decimal::fromVariant(value).value_or(Decimal());
}

// A single blank counts as missing as well as Null and empty text; a stored 0 does not, which is
// why zeroQuantity exists as a separate check.
bool lineMissing(const QVariant& value)
{
    if (db::DbValue::isNull(value))
        return true;
    const QString text = value.toString();
    return text.isEmpty() || text == QLatin1String(" ");
}

QVariant lineStored(const Decimal& value)
{
    return value.round(6, Decimal::Rounding::HalfAwayFromZero).toVariant();
}

} // namespace

const QStringList& InvoiceLine::fields()
{
    // The names must stay in the order of InvoiceLine::Column: they form the SELECT, and the
    // enumerators then index its result. A name inserted here alone would shift each column after
    // it.
    static const QStringList names{
        "Document_Numar", "Document_Data", "Pozitia", "Cod_MA_PF", "Comanda", "Cod_MA_PF_Partener",
        "Comanda_Partener", "Denumire", "Denumire_1", "Exista_Preferinte", "Preferinte", "Tara_Origine",
        "Cod_Vamal", "Cantitate", "UM", "Pret_Unitar", "Valoare", "Net", "Brut", "Colete", "Mod_Ambalare",
        "Valoare_1", "Valoare_2", "Valoare_3", "Valoare_4", "Valoare_5", "Mod_Calcul_Valoare"};
    return names;
}

InvoiceLineRecords openInvoiceLines(const db::Database& firm, const db::ExportInvoiceKey& invoice, bool viewOnly)
{
    const QStringList key{QStringLiteral("Document_Numar"), QStringLiteral("Document_Data")};
    db::RecordSetOptions head;
    const db::SqlCondition condition = invoice.condition();
    head.sql = QStringLiteral("SELECT Document_Numar, Document_Data FROM Factura_Export_Antet") + condition.where();
    head.params = condition.params;
    head.keyColumns = key;

    db::RecordSetOptions body;
    body.sql = QStringLiteral("SELECT ") + InvoiceLine::fields().join(QStringLiteral(", "))
               + QStringLiteral(" FROM Factura_Export_Continut");
    body.orderBy = {{QStringLiteral("Pozitia"), false}};
    // A view-only set is given neither a table nor key columns. For editing, the position
    // completes the invoice's key, since number and date alone are shared by all lines of the
    // invoice.
    if (!viewOnly) {
        body.table = QStringLiteral("Factura_Export_Continut");
        body.keyColumns = QStringList(key) << QStringLiteral("Pozitia");
        body.lockedColumns = key;
        for (int column = InvoiceLine::Valoare1; column <= InvoiceLine::Valoare5; ++column)
            body.lockedColumns << InvoiceLine::fields().at(column);
    }
    InvoiceLineRecords records;
    // The header set must be opened first because the lines are opened against its pointer. In
    // InvoiceLineRecords it is also declared first, so on destruction the lines go before the
    // header they were opened on.
    records.header = db::RecordSet::open(firm, head);
    records.lines = db::RecordSet::openLines(firm, body, records.header.get(), key, key);
    return records;
}

bool invoiceHeaderStored(const db::Database& firm, const db::ExportInvoiceKey& invoice)
{
    return firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Factura_Export_Antet") + invoice.condition().where(),
                       invoice.condition().params)
               .toInt()
           > 0;
}

QString handLineMode(const db::RecordSet& lines)
{
    // Lines are ordered by Pozitia when opened, so row 0 is the one with the lowest position; a
    // first line without a mode gives "1" as well.
    if (lines.rowCount() == 0)
        return QStringLiteral("1");
    const QVariant mode = lines.value(0, InvoiceLine::ModCalculValoare);
    return lineMissing(mode) ? QStringLiteral("1") : mode.toString();
}

// Quantity and price give the value; a fresh line's unit net weight becomes its weight.
InvoiceLineCells followInvoiceLineEdit(const InvoiceLineCells& cells, int column)
{
    InvoiceLineCells line = cells;
    // Cells that do not cover all columns are returned unchanged, which keeps the indexing below
    // within range.
    if (line.size() < InvoiceLine::Count)
        return line;
    const Decimal quantity = lineNumber(line[InvoiceLine::Cantitate]);
    switch (column) {
    case InvoiceLine::Cantitate:
        line[InvoiceLine::Valoare] = lineStored(quantity * lineNumber(line[InvoiceLine::PretUnitar]));
        // A missing Brut marks weights that are still per piece. Filling it here ends that state:
        // with 0.5 and quantity 4 both weights become 2, and a later quantity of 6 leaves them
        // alone instead of giving 6 x 2 = 12. Net has to be computed before Brut copies it.
        if (lineMissing(line[InvoiceLine::Brut])) {
            line[InvoiceLine::Net] = lineStored(quantity * lineNumber(line[InvoiceLine::Net]));
            line[InvoiceLine::Brut] = line[InvoiceLine::Net];
        }
        break;
    case InvoiceLine::PretUnitar:
        line[InvoiceLine::Valoare] = lineStored(quantity * lineNumber(line[InvoiceLine::PretUnitar]));
        break;
    case InvoiceLine::Valoare:
        // With quantity 0 the price stays as it was, since there is nothing to divide by;
        // otherwise a value of 10 for 3 pieces gives 3.333333.
        if (quantity != Decimal())
            line[InvoiceLine::PretUnitar] =
                lineNumber(line[InvoiceLine::Valoare]).divide(quantity, 6, Decimal::Rounding::HalfAwayFromZero).toVariant();
        break;
    default:
        break;
    }
    return line;
}

QStringList missingLineFields(const InvoiceLineCells& cells)
{
    static const std::pair<int, const char*> required[] = {
        {InvoiceLine::Pozitia, "Poz."}, {InvoiceLine::CodMaPf, "Cod PF / Material"}, {InvoiceLine::Denumire, "Denumire"},
        {InvoiceLine::Um, "UM"},        {InvoiceLine::Cantitate, "Cantitate"},       {InvoiceLine::Valoare, "Valoare Valuta"}};
    QStringList missing;
    // Reading with value() yields an empty variant past the end, so a list that is too short
    // reports its absent columns as missing instead of failing.
    for (const auto& [column, caption] : required)
        if (lineMissing(cells.value(column)))
            missing << QString::fromLatin1(caption);
    return missing;
}

bool zeroQuantity(const InvoiceLineCells& cells)
{
    // A missing quantity also reads as 0 here, so missingLineFields has to come first if the two
    // cases are to be told apart.
    return lineNumber(cells.value(InvoiceLine::Cantitate)) == Decimal();
}

// The mode of a line typed by hand; the unit price always Valoare / Cantitate.
InvoiceLineCells settledLine(const InvoiceLineCells& cells, const QString& mode)
{
    InvoiceLineCells line = cells;
    if (line.size() < InvoiceLine::Count)
        return line;
    // A mode already on the line wins; the given one only fills a gap.
    if (lineMissing(line[InvoiceLine::ModCalculValoare]))
        line[InvoiceLine::ModCalculValoare] = mode;
    // The value is kept and the price follows it, never the reverse: 10 for 3 pieces gives a price
    // of 3.333333, and multiplying back would turn the value into 9.999999.
    const Decimal quantity = lineNumber(line[InvoiceLine::Cantitate]);
    if (quantity != Decimal())
        line[InvoiceLine::PretUnitar] =
            lineNumber(line[InvoiceLine::Valoare]).divide(quantity, 6, Decimal::Rounding::HalfAwayFromZero).toVariant();
    return line;
}

InvoiceLineTotals invoiceLineTotals(const db::RecordSet& lines)
{
    InvoiceLineTotals totals;
    for (int row = 0; row < lines.rowCount(); ++row) {
        totals.value += lineNumber(lines.value(row, InvoiceLine::Valoare));
        totals.packages += lineNumber(lines.value(row, InvoiceLine::Colete));
        totals.gross += lineNumber(lines.value(row, InvoiceLine::Brut));
        totals.net += lineNumber(lines.value(row, InvoiceLine::Net));
        totals.quantity += lineNumber(lines.value(row, InvoiceLine::Cantitate));
    }
    return totals;
}

} // namespace tarvix::invoices
