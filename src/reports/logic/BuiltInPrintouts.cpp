#include "BuiltInPrintouts.h"

#include "PrintoutFrame.h"
#include "PrintoutProcedures.h"

#include "database/procedures/ProcedureRegistry.h"
#include "entries/logic/TagFilter.h"
#include "session/AppState.h"

#include <stdexcept>

namespace tarvix::reports {

namespace {

const QString kImport = QLatin1String(kImportDefinitions);
const QString kRelease = QLatin1String(kReleaseDefinitions);
const QString kExport = QStringLiteral("Export.xml");

// The request's frame: identification fields (when it has an identifier) and the letterhead,
// written after every other field.
void frameRequest(ReportDefinition& report, const QString& identifier, const AppState& session)
{
    if (!identifier.isEmpty())
        writeIdentification(report, identifier, session);
    writeLetterhead(report, session);
}

// The tax totals of the declaration the boxes name, one run for every sub-report that prints them.
std::shared_ptr<const ReportRows> declarationTaxRows(const AppState& session, const QString& number,
                                                     const QString& dateText, const QString& office)
{
    const QDate date = entries::criterionDate(dateText);
    if (!date.isValid())
        throw std::invalid_argument(
            QStringLiteral("Data declaratiei \"%1\" nu este valida.").arg(dateText).toStdString());
    return rowsOf(db::ProcedureRegistry::instance()
                      .call(session.FirmConnection, QLatin1String(kDeclarationTaxTotals), {number, date, office})
                      .rows);
}

// A sub-report field that takes the sub-report's whole height.
void growWithSubreport(ReportDefinition& report, const QString& section, const QString& field)
{
    requiredField(report, section, field).canGrow = true;
}

// The rows a window's list hands over; a list without rows may hand none.
std::shared_ptr<const ReportRows> listRows(std::shared_ptr<const ReportRows> rows)
{
    return rows ? rows : rowsOf(db::ResultSet());
}

// Rows of a query as a report's rows.
std::shared_ptr<const ReportRows> queryRows(const db::Database& firm, const QString& sql, const QVariantList& params)
{
    return rowsOf(firm.query(sql, params));
}

} // namespace

ReportDefinition definitionOf(const AppState& session, const QString& file, const QString& report)
{
    return ReportFile::load(session.ReportDefinitionFolder + file).report(report);
}

BuiltPrintout buildAdmissionRequest(const AdmissionBoxes& boxes, const AppState& session)
{
    BuiltPrintout p{definitionOf(session, kImport, QStringLiteral("Cerere_Reg_Vamal")), {}, admissionRequestTitle()};
    p.data.main = boxes.goods;
    fillAdmissionRequest(p.definition, boxes);
    frameRequest(p.definition, QString(), session);
    return p;
}

BuiltPrintout buildAdmissionAuthorization(const AdmissionBoxes& boxes, const AppState& session)
{
    // The customs office's heading takes the place of the firm's letterhead: no frame.
    BuiltPrintout p{definitionOf(session, kImport, QStringLiteral("Aut_Reg_Vamal")),
                    {},
                    admissionAuthorizationTitle()};
    p.data.main = boxes.goods;
    fillAdmissionAuthorization(p.definition, boxes);
    return p;
}

BuiltPrintout buildImpRequest(const ImpRequestBoxes& boxes, const AppState& session)
{
    BuiltPrintout p{definitionOf(session, kImport, QStringLiteral("Cerere_IMP")), {}, impRequestTitle(boxes)};
    fillImpRequest(p.definition, boxes, session.CurrentFirmName);
    frameRequest(p.definition, QStringLiteral("CERERE_IMP"), session);
    return p;
}

BuiltPrintout buildDveRequest(const DveRequestBoxes& boxes, const AppState& session)
{
    BuiltPrintout p{definitionOf(session, kRelease, QStringLiteral("Cerere_Export")), {}, dveRequestTitle(boxes)};
    fillDveRequest(p.definition, boxes);
    frameRequest(p.definition, QStringLiteral("CERERE_DVE"), session);
    return p;
}

BuiltPrintout buildDvotLiquidation(const DvotLiquidationBoxes& boxes, const AppState& session)
{
    BuiltPrintout p{definitionOf(session, kRelease, QStringLiteral("Cerere_lichidare_DVOT")),
                    {},
                    dvotLiquidationTitle(boxes)};
    const auto taxes = declarationTaxRows(session, boxes.Txt_DVOT_Nr, boxes.Txt_DVOT_Data, boxes.Txt_Cod_Vama);
    requiredField(p.definition, QStringLiteral("Detail"), QStringLiteral("SubTaxare_1"));
    p.data.attach(QStringLiteral("SubTaxare_1"), definitionOf(session, kRelease, QStringLiteral("DEB_Taxare_Total1")),
                  taxes);
    fillDvotLiquidation(p.definition, boxes, session.CurrentFirmName);
    frameRequest(p.definition, QStringLiteral("CERERE_DVOT"), session);
    return p;
}

BuiltPrintout buildJustification(const JustificationBoxes& boxes, const AppState& session)
{
    BuiltPrintout p{definitionOf(session, kRelease, QStringLiteral("Decont_Justificare_Quarnel")),
                    {},
                    justificationTitle(boxes)};
    // One run of the procedure feeds both layouts of the totals.
    const auto taxes = declarationTaxRows(session, boxes.Txt_DVOT_Nr, boxes.Txt_DVOT_Data, boxes.Txt_Cod_Vama);
    for (const char* field : {"SubTaxare_1", "SubTaxare_2"})
        requiredField(p.definition, QStringLiteral("Detail"), QLatin1String(field));
    p.data.attach(QStringLiteral("SubTaxare_1"), definitionOf(session, kRelease, QStringLiteral("DEB_Taxare_Total1")),
                  taxes);
    p.data.attach(QStringLiteral("SubTaxare_2"), definitionOf(session, kRelease, QStringLiteral("DEB_Taxare_Total2")),
                  taxes);
    fillJustification(p.definition, boxes);
    frameRequest(p.definition, QStringLiteral("ARAD"), session);
    return p;
}

QString entriesStockFilterLine(const entries::StockSelection& selection)
{
    return QStringLiteral("Filtru: ")
        + (selection.lines.isEmpty() ? QStringLiteral("toate intrarile") : selection.lines.conditionText);
}

BuiltPrintout buildEntriesStock(const entries::StockSelection& selection, const AppState& session)
{
    const db::Database& firm = session.FirmConnection;
    BuiltPrintout p{definitionOf(session, kExport, QStringLiteral("Stoc_Intrari_Selectie")),
                    {},
                    {QStringLiteral("Stoc_Intrari"), QStringLiteral("Stoc_Intrari")}};

    // The entry lines: the view's own query (its 33 columns) under the lines condition; without
    // a condition every line, through a condition that holds for all.
    entries::StockSelection lines = selection;
    if (lines.lines.isEmpty())
        lines.lines.condition = db::SqlCondition{QStringLiteral("1 = 1"), {}};
    const db::RecordSetOptions options = entries::stockLineOptions(lines);
    p.data.main = queryRows(firm,
                            options.sql
                                + QStringLiteral(" ORDER BY Magazie_Antet.Document_Data, Magazie_Antet.Document_Numar,"
                                                 " Magazie_Continut.Document_Pozitia"),
                            options.params);

    // The consumption rows of the delivery lines (the view's 17 columns), under the consumption
    // condition when there is one; the sub-report's link picks those of each entry line.
    QStringList fields;
    for (const entries::StockColumn& column : entries::stockConsumptionColumns())
        fields << (column.field.startsWith(QLatin1String("Consum_")) ? QStringLiteral("Iesiri_Consum.") + column.field
                       : column.field == QLatin1String("PF_Obtinut")
                       ? QStringLiteral("Iesiri_Continut.Cod_MA_PF AS PF_Obtinut")
                       : QStringLiteral("Iesiri_Continut.") + column.field);
    QString sql = QStringLiteral("SELECT ") + fields.join(QStringLiteral(", "))
        + QStringLiteral(" FROM Iesiri_Continut INNER JOIN Iesiri_Consum"
                         " ON Iesiri_Continut.Document_Numar = Iesiri_Consum.Document_Numar"
                         " AND Iesiri_Continut.Document_Data = Iesiri_Consum.Document_Data"
                         " AND Iesiri_Continut.Cod_Magazie_Sursa = Iesiri_Consum.Cod_Magazie_Sursa"
                         " AND Iesiri_Continut.Cod_Intrare_Sursa = Iesiri_Consum.Cod_Intrare_Sursa"
                         " AND Iesiri_Continut.Cod_MA_PF = Iesiri_Consum.PF_Obtinut_Cod_MA_PF");
    QVariantList params;
    if (!selection.consumption.isEmpty()) {
        sql += selection.consumption.condition.where();
        params = selection.consumption.condition.params;
    }
    sql += QStringLiteral(" ORDER BY Iesiri_Continut.Document_Data, Iesiri_Continut.Document_Numar");
    growWithSubreport(p.definition, QStringLiteral("Detail"), QStringLiteral("SubReport"));
    p.data.attach(QStringLiteral("SubReport"), definitionOf(session, kExport, QStringLiteral("Stoc_Intrari_Iesiri")),
                  queryRows(firm, sql, params));

    writeIdentification(p.definition, QStringLiteral("STOC_INTRARI"), session);
    setFieldText(p.definition, QStringLiteral("Header"), QStringLiteral("Lbl_Filtru"),
                 entriesStockFilterLine(selection));
    writeLetterhead(p.definition, session);
    writeVendorLine(p.definition, session);
    return p;
}

BuiltPrintout buildStockCard(const StockCardSnapshot& card, const AppState& session)
{
    BuiltPrintout p{definitionOf(session, kExport, QStringLiteral("Fisa_Magazie")),
                    {},
                    {QStringLiteral("Fisa_Magazie_") + card.articleCode, QStringLiteral("Fisa_Magazie_") + card.articleCode}};
    for (const char* field : {"SubIntrari", "SubIesiri"})
        requiredField(p.definition, QStringLiteral("Detail"), QLatin1String(field));
    p.data.attach(QStringLiteral("SubIntrari"), definitionOf(session, kExport, QStringLiteral("Fisa_Magazie_Intrari")),
                  listRows(card.entries));
    p.data.attach(QStringLiteral("SubIesiri"), definitionOf(session, kExport, QStringLiteral("Fisa_Magazie_Iesiri")),
                  listRows(card.outputs));
    writeIdentification(p.definition, QStringLiteral("FISA_MAG"), session);
    const QString header = QStringLiteral("Header");
    setFieldText(p.definition, header, QStringLiteral("Lbl_Desc"), card.articleLine);
    setFieldText(p.definition, header, QStringLiteral("Lbl_Stoc_Actual"), card.totalStock);
    setFieldText(p.definition, header, QStringLiteral("Lbl_Stoc_Selectie"), card.selectionStock);
    setFieldText(p.definition, header, QStringLiteral("Lbl_Filtru"), QStringLiteral("Filtru: ") + card.condition);
    writeLetterhead(p.definition, session);
    writeVendorLine(p.definition, session);
    return p;
}

BuiltPrintout buildGuaranteeDvot(const GuaranteeSnapshot& g, const AppState& session)
{
    BuiltPrintout p{definitionOf(session, kRelease, QStringLiteral("DEB_SG_DVOT")),
                    {},
                    {QStringLiteral("SG-DVOT"), QStringLiteral("SG-DVOT")}};
    p.data.main = listRows(g.declarations);
    growWithSubreport(p.definition, QStringLiteral("Header"), QStringLiteral("SubReport"));
    p.data.attach(QStringLiteral("SubReport"), definitionOf(session, kRelease, QStringLiteral("DEB_SG")),
                  listRows(g.letters));
    writeIdentification(p.definition, QStringLiteral("SG - DVOT"), session);
    const QString header = QStringLiteral("Header");
    setFieldText(p.definition, header, QStringLiteral("Lbl_SumaSG"), g.totalLetters);
    setFieldText(p.definition, header, QStringLiteral("Lbl_Garantie"), g.stillNeeded);
    setFieldText(p.definition, header, QStringLiteral("Lbl_Disponibil"), g.available);
    writeLetterhead(p.definition, session);
    writeVendorLine(p.definition, session);
    return p;
}

} // namespace tarvix::reports
