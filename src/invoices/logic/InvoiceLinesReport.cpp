/*
 * Builds the rows of the invoice printout and the rule that turns the current list row into report
 * parameters. The printout passes over the query result twice: first to sum the lines, then to
 * copy each line with the finished totals behind it. The totals have to be complete before the
 * first row is written, because every row carries them.
 */
#include "InvoiceLinesReport.h"

#include "core/Decimal.h"
#include "database/DbValue.h"

namespace tarvix::invoices {

db::ResultSet invoicePrintRows(const db::Database& firm, const db::ExportInvoiceKey& invoice)
{
    // The condition is qualified with the alias of the lines table, since both joined tables have
    // Document_Numar and Document_Data.
    const db::SqlCondition key = invoice.condition(QStringLiteral("c"));
    const db::ResultSet lines = firm.query(
        QStringLiteral("SELECT a.Document_Numar, a.Document_Data, a.Moneda, a.Curs_Schimb, a.Vanzator, a.Cumparator, "
                       "a.Cond_Livrare, a.Loc_Livrare, c.Pozitia, c.Cod_MA_PF, c.Denumire, c.Cod_Vamal, c.Cantitate, "
                       "c.UM, c.Pret_Unitar, c.Valoare, c.Net, c.Brut FROM Factura_Export_Continut c "
                       "JOIN Factura_Export_Antet a ON a.Document_Numar = c.Document_Numar "
                       "AND a.Document_Data = c.Document_Data")
            + key.where() + QStringLiteral(" ORDER BY c.Pozitia"),
        key.params);
    const int firstTotal = lines.fieldCount();
    // Cantitate, Valoare, Net, Brut
    const int summed[] = {12, 15, 16, 17};
    // The sums are addressed by position in the SELECT above, counted from 0, and their order must
    // match the four Total_ names added below; a column inserted into the query moves the indices.
    Decimal totals[4];
    for (int row = 0; row < lines.rowCount(); ++row)
        for (int i = 0; i < 4; ++i)
            totals[i] += Decimal::fromVariant(lines.value(row, summed[i])).value_or(Decimal());

    QStringList fields = lines.fields();
    fields << QStringLiteral("Total_Cantitate") << QStringLiteral("Total_Valoare") << QStringLiteral("Total_Net")
           << QStringLiteral("Total_Brut");
    db::ResultSet rows(fields);
    rows.reserve(lines.rowCount());
    for (int row = 0; row < lines.rowCount(); ++row) {
        QVector<QVariant> values = lines.row(row);
        values[1] = db::DbValue::toDate(values.at(1));
        // Fixes the row at the width of the query, 18 columns, so that the totals land at 18 to 21
        // under their names.
        values.resize(firstTotal);
        for (const Decimal& total : totals)
            values << total.toVariant();
        rows.appendRow(values);
    }
    return rows;
}

reports::ReportPickerRule exportReportPicker()
{
    // The function runs with the row it is handed and reads the key by column name, so the order
    // of the list's columns does not matter.
    return {QStringLiteral("Frm_Export_Report"), false, false, [](int reportId, const reports::PickerRow& row) {
                const QVariant number = row.value(QStringLiteral("Document_Numar"));
                const QVariant date = row.value(QStringLiteral("Document_Data"));
                return reports::PickerRun{reportId,
                                          {number, date},
                                          {{QStringLiteral("Numar factura"), number}, {QStringLiteral("Data factura"), date}}};
            }};
}

} // namespace tarvix::invoices
