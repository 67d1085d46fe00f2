/*
 * Builds two printouts, the stock of entries and the stock card of one article, and registers
 * their builders by name. Each builder loads a definition from the same export file, binds its
 * rows and sub-reports, keeps those rows as the Excel sources, then fills in the header texts and
 * finishes with the vendor line. The entries stock queries the firm's database itself, while the
 * card prints rows and texts already gathered in its snapshot.
 */
#include "StockPrintouts.h"

#include "reports/logic/BuiltInPrintouts.h"

namespace tarvix::entries {

using namespace reports;

namespace {

const QString kExport = QStringLiteral("Export.xml");
const QString kHeaderSection = QStringLiteral("Header");

} // namespace

void registerStockPrintouts(BuiltInReports& builtIns)
{
    builtIns.add(QStringLiteral("FISA_MAGAZIE"), builderOf(&buildStockCard));
    builtIns.add(QStringLiteral("STOC_INTRARI"), builderOf(&buildEntriesStock));
}

QString entriesStockFilterLine(const StockSelection& selection)
{
    // The wording depends on the lines condition alone; consumption criteria do not show in it.
    return QStringLiteral("Filtru: ")
        + (selection.lines.isEmpty() ? QStringLiteral("toate intrarile") : selection.lines.conditionWords);
}

reports::BuiltReport buildEntriesStock(const StockSelection& selection, const reports::ReportSession& session)
{
    const db::Database& firm = session.firmConnection;
    BuiltReport r = titledReport(definitionOf(session, kExport, QStringLiteral("Stoc_Intrari_Selectie")),
                                 {QStringLiteral("Stoc_Intrari"), QStringLiteral("Stoc_Intrari")});

    // The entry lines: the view's own query (its 33 columns) under the lines condition; without
    // a condition every line, through a condition that holds for all.
    StockSelection lines = selection;
    // Only the copy gets the condition that holds for all. The caller's selection stays empty, so
    // the filter line written further down still says "toate intrarile".
    if (lines.lines.isEmpty())
        lines.lines.condition = db::SqlCondition{QStringLiteral("1 = 1"), {}};
    const db::RecordSetOptions options = stockLineOptions(lines);
    // Only the SQL text and its parameters are taken from the options, so the order has to be
    // written out here. The parameters must stay in the order in which the condition uses them.
    const auto entryRows = std::make_shared<const db::ResultSet>(
        firm.query(options.sql
                       + QStringLiteral(" ORDER BY Magazie_Antet.Document_Data, Magazie_Antet.Document_Numar,"
                                        " Magazie_Continut.Document_Pozitia"),
                   options.params));

    // The consumption rows (the view's 17 columns, each row once), under the consumption
    // condition when there is one; the sub-report's link picks those of each entry line.
    QString sql = stockConsumptionQuery();
    QVariantList params;
    // The condition and its parameters are added together, so the placeholders and the values
    // bound to them always match; without a condition the query runs with an empty list.
    if (!selection.consumption.isEmpty()) {
        sql += selection.consumption.condition.where();
        params = selection.consumption.condition.params;
    }
    sql += QStringLiteral(" ORDER BY Produs_Livrat.Document_Data, Produs_Livrat.Document_Numar");
    const auto consumptionRows = std::make_shared<const db::ResultSet>(firm.query(sql, params));

    r.data.main = rowsOf(entryRows);
    growWithSubreport(r.definition, QStringLiteral("Detail"), QStringLiteral("SubReport"));
    // Consumption rows are read once for the whole selection instead of once per entry line.
    r.data.attach(QStringLiteral("SubReport"), definitionOf(session, kExport, QStringLiteral("Stoc_Intrari_Iesiri")),
                  rowsOf(consumptionRows));
    // The same shared result sets serve the printed report and the Excel sources, so both show the
    // same rows without a second query, and the rows outlive this function.
    r.excelSources = {entryRows, consumptionRows};

    writeIdentification(r.definition, QStringLiteral("STOC_INTRARI"), session);
    setRequiredFieldText(r.definition, kHeaderSection, QStringLiteral("Lbl_Filtru"), entriesStockFilterLine(selection));
    frameWithVendorLine(r.definition, session);
    return r;
}

// Runs no query of its own, so the card shows the state held in the snapshot even if the stock has
// changed since.
reports::BuiltReport buildStockCard(const StockCardSnapshot& card, const reports::ReportSession& session)
{
    // One name serves as both titles: article "A12" gives "Fisa_Magazie_A12".
    const QString name = QStringLiteral("Fisa_Magazie_") + card.articleCode;
    BuiltReport r = titledReport(definitionOf(session, kExport, QStringLiteral("Fisa_Magazie")), {name, name});
    const auto entryRows = listRows(card.entries);
    const auto outputs = listRows(card.outputs);
    // Both sub-report fields are looked up in the Detail section before rows are attached under
    // the same names; renaming one in the definition means changing it here and in the matching
    // attach call.
    for (const char* field : {"SubIntrari", "SubIesiri"})
        requiredField(r.definition, QStringLiteral("Detail"), QLatin1String(field));
    r.data.attach(QStringLiteral("SubIntrari"), definitionOf(session, kExport, QStringLiteral("Fisa_Magazie_Intrari")),
                  rowsOf(entryRows));
    r.data.attach(QStringLiteral("SubIesiri"), definitionOf(session, kExport, QStringLiteral("Fisa_Magazie_Iesiri")),
                  rowsOf(outputs));
    r.excelSources = {entryRows, outputs};
    writeIdentification(r.definition, QStringLiteral("FISA_MAG"), session);
    // The description and both stock figures are printed as the snapshot words them, with no
    // formatting or calculation here.
    setRequiredFieldText(r.definition, kHeaderSection, QStringLiteral("Lbl_Desc"), card.articleLine);
    setRequiredFieldText(r.definition, kHeaderSection, QStringLiteral("Lbl_Stoc_Actual"), card.totalStock);
    setRequiredFieldText(r.definition, kHeaderSection, QStringLiteral("Lbl_Stoc_Selectie"), card.selectionStock);
    setRequiredFieldText(r.definition, kHeaderSection, QStringLiteral("Lbl_Filtru"),
                         QStringLiteral("Filtru: ") + card.condition);
    frameWithVendorLine(r.definition, session);
    return r;
}

} // namespace tarvix::entries
