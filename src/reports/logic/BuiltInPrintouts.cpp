#include "BuiltInPrintouts.h"

#include "PrintoutProcedures.h"

#include "database/procedures/ProcedureRegistry.h"
#include "entries/logic/TagFilter.h"

#include <stdexcept>

namespace tarvix::reports {

namespace {

const QString kImport = QLatin1String(kImportDefinitions);
const QString kRelease = QLatin1String(kReleaseDefinitions);
const QString kExport = QStringLiteral("Export.xml");
const QString kHeaderSection = QStringLiteral("Header");

BuiltReport titled(ReportDefinition definition, const PrintoutTitle& title)
{
    BuiltReport r;
    r.definition = std::move(definition);
    r.caption = title.caption;
    r.exportBaseName = title.baseName;
    return r;
}

// Section "Header": "Rep_ID" the printout's identifier, "USER" who prints where.
void writeIdentification(ReportDefinition& report, const QString& identifier, const ReportSession& session)
{
    setRequiredFieldText(report, kHeaderSection, QStringLiteral("Rep_ID"), identifier);
    setRequiredFieldText(report, kHeaderSection, QStringLiteral("USER"), session.userLine());
}

// Field "Antet": the firm's picture, or its six-line text block.
void writeLetterhead(ReportDefinition& report, const ReportSession& session)
{
    requiredField(report, kHeaderSection, QStringLiteral("Antet"));
    applyLetterhead(report, session, session.firmTextBlock());
}

// A request's frame: identification fields (when it has an identifier), then the letterhead
// after every other field.
void frameRequest(ReportDefinition& report, const QString& identifier, const ReportSession& session)
{
    if (!identifier.isEmpty())
        writeIdentification(report, identifier, session);
    writeLetterhead(report, session);
}

// The stock printouts' frame after their copied fields: the letterhead and the vendor's line.
void frameStock(ReportDefinition& report, const ReportSession& session)
{
    writeLetterhead(report, session);
    setRequiredFieldText(report, QStringLiteral("Page Footer"), QStringLiteral("CopyRight"), session.vendorLine());
}

// The tax totals of the declaration the boxes name, one run for every sub-report that prints them.
std::shared_ptr<const db::ResultSet> declarationTaxRows(const ReportSession& session, const QString& number,
                                                        const QString& dateText, const QString& office)
{
    const QDate date = entries::criterionDate(dateText);
    if (!date.isValid())
        throw std::invalid_argument(
            QStringLiteral("Data declaratiei \"%1\" nu este valida.").arg(dateText).toStdString());
    return std::make_shared<const db::ResultSet>(
        db::ProcedureRegistry::instance()
            .call(session.firmConnection, QLatin1String(kDeclarationTaxTotals), {number, date, office})
            .rows);
}

// The rows a window's list hands over; a list without rows may hand none.
std::shared_ptr<const db::ResultSet> listRows(std::shared_ptr<const db::ResultSet> rows)
{
    return rows ? rows : std::make_shared<const db::ResultSet>();
}

// A sub-report field that takes the sub-report's whole height.
void growWithSubreport(ReportDefinition& report, const QString& section, const QString& field)
{
    requiredField(report, section, field).canGrow = true;
}

// The typed snapshot a printout's window put in the request.
template <class T>
const T& snapshot(const ReportRequest& request)
{
    if (const T* detail = request.payload.as<T>())
        return *detail;
    throw std::invalid_argument(
        QStringLiteral("Tiparirea %1 nu a primit datele ferestrei care a cerut-o.").arg(request.code).toStdString());
}

template <class T>
ReportBuilder builderOf(BuiltReport (*build)(const T&, const ReportSession&))
{
    return [build](const ReportRequest& request, const ReportSession& session) {
        return build(snapshot<T>(request), session);
    };
}

} // namespace

void registerPrintouts(BuiltInReports& builtIns)
{
    builtIns.add(QStringLiteral("FISA_MAGAZIE"), builderOf(&buildStockCard));
    builtIns.add(QStringLiteral("STOC_INTRARI"), builderOf(&buildEntriesStock));
    builtIns.add(QStringLiteral("DVOT-SG"), builderOf(&buildGuaranteeDvot));
    builtIns.add(QStringLiteral("DECONT_ARAD"), builderOf(&buildJustification));
    builtIns.add(QStringLiteral("CERERE_DVOT"), builderOf(&buildDvotLiquidation));
    builtIns.add(QStringLiteral("CERERE_DVE"), builderOf(&buildDveRequest));
    builtIns.add(QStringLiteral("CERERE_IMP"), builderOf(&buildImpRequest));
    builtIns.add(QStringLiteral("CERERE_ADTM"), builderOf(&buildAdmissionRequest));
    builtIns.add(QStringLiteral("AUTORIZATIE_ADTM"), builderOf(&buildAdmissionAuthorization));
}

ReportDefinition definitionOf(const ReportSession& session, const QString& file, const QString& report)
{
    return ReportFile::load(session.definitionPath(file)).report(report);
}

BuiltReport buildAdmissionRequest(const AdmissionBoxes& boxes, const ReportSession& session)
{
    BuiltReport r = titled(definitionOf(session, kImport, QStringLiteral("Cerere_Reg_Vamal")), admissionRequestTitle());
    r.data.main = rowsOf(listRows(boxes.goods));
    fillAdmissionRequest(r.definition, boxes);
    frameRequest(r.definition, QString(), session);
    return r;
}

BuiltReport buildAdmissionAuthorization(const AdmissionBoxes& boxes, const ReportSession& session)
{
    // The customs office's heading takes the place of the firm's letterhead: no frame.
    BuiltReport r =
        titled(definitionOf(session, kImport, QStringLiteral("Aut_Reg_Vamal")), admissionAuthorizationTitle());
    r.data.main = rowsOf(listRows(boxes.goods));
    fillAdmissionAuthorization(r.definition, boxes);
    return r;
}

BuiltReport buildImpRequest(const ImpRequestBoxes& boxes, const ReportSession& session)
{
    BuiltReport r = titled(definitionOf(session, kImport, QStringLiteral("Cerere_IMP")), impRequestTitle(boxes));
    fillImpRequest(r.definition, boxes, session.firm.name);
    frameRequest(r.definition, QStringLiteral("CERERE_IMP"), session);
    return r;
}

BuiltReport buildDveRequest(const DveRequestBoxes& boxes, const ReportSession& session)
{
    BuiltReport r = titled(definitionOf(session, kRelease, QStringLiteral("Cerere_Export")), dveRequestTitle(boxes));
    fillDveRequest(r.definition, boxes);
    frameRequest(r.definition, QStringLiteral("CERERE_DVE"), session);
    return r;
}

BuiltReport buildDvotLiquidation(const DvotLiquidationBoxes& boxes, const ReportSession& session)
{
    BuiltReport r =
        titled(definitionOf(session, kRelease, QStringLiteral("Cerere_lichidare_DVOT")), dvotLiquidationTitle(boxes));
    const auto taxes = declarationTaxRows(session, boxes.Txt_DVOT_Nr, boxes.Txt_DVOT_Data, boxes.Txt_Cod_Vama);
    requiredField(r.definition, QStringLiteral("Detail"), QStringLiteral("SubTaxare_1"));
    r.data.attach(QStringLiteral("SubTaxare_1"), definitionOf(session, kRelease, QStringLiteral("DEB_Taxare_Total1")),
                  rowsOf(taxes));
    fillDvotLiquidation(r.definition, boxes, session.firm.name);
    frameRequest(r.definition, QStringLiteral("CERERE_DVOT"), session);
    return r;
}

BuiltReport buildJustification(const JustificationBoxes& boxes, const ReportSession& session)
{
    BuiltReport r = titled(definitionOf(session, kRelease, QStringLiteral("Decont_Justificare_Quarnel")),
                           justificationTitle(boxes));
    // One run of the procedure feeds both layouts of the totals.
    const auto taxes = rowsOf(declarationTaxRows(session, boxes.Txt_DVOT_Nr, boxes.Txt_DVOT_Data, boxes.Txt_Cod_Vama));
    for (const char* field : {"SubTaxare_1", "SubTaxare_2"})
        requiredField(r.definition, QStringLiteral("Detail"), QLatin1String(field));
    r.data.attach(QStringLiteral("SubTaxare_1"), definitionOf(session, kRelease, QStringLiteral("DEB_Taxare_Total1")),
                  taxes);
    r.data.attach(QStringLiteral("SubTaxare_2"), definitionOf(session, kRelease, QStringLiteral("DEB_Taxare_Total2")),
                  taxes);
    fillJustification(r.definition, boxes);
    frameRequest(r.definition, QStringLiteral("ARAD"), session);
    return r;
}

QString entriesStockFilterLine(const entries::StockSelection& selection)
{
    return QStringLiteral("Filtru: ")
        + (selection.lines.isEmpty() ? QStringLiteral("toate intrarile") : selection.lines.conditionText);
}

BuiltReport buildEntriesStock(const entries::StockSelection& selection, const ReportSession& session)
{
    const db::Database& firm = session.firmConnection;
    BuiltReport r = titled(definitionOf(session, kExport, QStringLiteral("Stoc_Intrari_Selectie")),
                           {QStringLiteral("Stoc_Intrari"), QStringLiteral("Stoc_Intrari")});

    // The entry lines: the view's own query (its 33 columns) under the lines condition; without
    // a condition every line, through a condition that holds for all.
    entries::StockSelection lines = selection;
    if (lines.lines.isEmpty())
        lines.lines.condition = db::SqlCondition{QStringLiteral("1 = 1"), {}};
    const db::RecordSetOptions options = entries::stockLineOptions(lines);
    const auto entryRows = std::make_shared<const db::ResultSet>(
        firm.query(options.sql
                       + QStringLiteral(" ORDER BY Magazie_Antet.Document_Data, Magazie_Antet.Document_Numar,"
                                        " Magazie_Continut.Document_Pozitia"),
                   options.params));

    // The consumption rows (the view's 17 columns, each row once), under the consumption
    // condition when there is one; the sub-report's link picks those of each entry line.
    QString sql = entries::stockConsumptionQuery();
    QVariantList params;
    if (!selection.consumption.isEmpty()) {
        sql += selection.consumption.condition.where();
        params = selection.consumption.condition.params;
    }
    sql += QStringLiteral(" ORDER BY Produs_Livrat.Document_Data, Produs_Livrat.Document_Numar");
    const auto consumptionRows = std::make_shared<const db::ResultSet>(firm.query(sql, params));

    r.data.main = rowsOf(entryRows);
    growWithSubreport(r.definition, QStringLiteral("Detail"), QStringLiteral("SubReport"));
    r.data.attach(QStringLiteral("SubReport"), definitionOf(session, kExport, QStringLiteral("Stoc_Intrari_Iesiri")),
                  rowsOf(consumptionRows));
    r.excelSources = {entryRows, consumptionRows};

    writeIdentification(r.definition, QStringLiteral("STOC_INTRARI"), session);
    setRequiredFieldText(r.definition, kHeaderSection, QStringLiteral("Lbl_Filtru"), entriesStockFilterLine(selection));
    frameStock(r.definition, session);
    return r;
}

BuiltReport buildStockCard(const StockCardSnapshot& card, const ReportSession& session)
{
    const QString name = QStringLiteral("Fisa_Magazie_") + card.articleCode;
    BuiltReport r = titled(definitionOf(session, kExport, QStringLiteral("Fisa_Magazie")), {name, name});
    const auto entries = listRows(card.entries);
    const auto outputs = listRows(card.outputs);
    for (const char* field : {"SubIntrari", "SubIesiri"})
        requiredField(r.definition, QStringLiteral("Detail"), QLatin1String(field));
    r.data.attach(QStringLiteral("SubIntrari"), definitionOf(session, kExport, QStringLiteral("Fisa_Magazie_Intrari")),
                  rowsOf(entries));
    r.data.attach(QStringLiteral("SubIesiri"), definitionOf(session, kExport, QStringLiteral("Fisa_Magazie_Iesiri")),
                  rowsOf(outputs));
    r.excelSources = {entries, outputs};
    writeIdentification(r.definition, QStringLiteral("FISA_MAG"), session);
    setRequiredFieldText(r.definition, kHeaderSection, QStringLiteral("Lbl_Desc"), card.articleLine);
    setRequiredFieldText(r.definition, kHeaderSection, QStringLiteral("Lbl_Stoc_Actual"), card.totalStock);
    setRequiredFieldText(r.definition, kHeaderSection, QStringLiteral("Lbl_Stoc_Selectie"), card.selectionStock);
    setRequiredFieldText(r.definition, kHeaderSection, QStringLiteral("Lbl_Filtru"),
                         QStringLiteral("Filtru: ") + card.condition);
    frameStock(r.definition, session);
    return r;
}

BuiltReport buildGuaranteeDvot(const GuaranteeSnapshot& g, const ReportSession& session)
{
    BuiltReport r = titled(definitionOf(session, kRelease, QStringLiteral("DEB_SG_DVOT")),
                           {QStringLiteral("SG-DVOT"), QStringLiteral("SG-DVOT")});
    const auto declarations = listRows(g.declarations);
    const auto letters = listRows(g.letters);
    r.data.main = rowsOf(declarations);
    growWithSubreport(r.definition, kHeaderSection, QStringLiteral("SubReport"));
    r.data.attach(QStringLiteral("SubReport"), definitionOf(session, kRelease, QStringLiteral("DEB_SG")),
                  rowsOf(letters));
    r.excelSources = {letters, declarations};
    writeIdentification(r.definition, QStringLiteral("SG - DVOT"), session);
    setRequiredFieldText(r.definition, kHeaderSection, QStringLiteral("Lbl_SumaSG"), g.totalLetters);
    setRequiredFieldText(r.definition, kHeaderSection, QStringLiteral("Lbl_Garantie"), g.stillNeeded);
    setRequiredFieldText(r.definition, kHeaderSection, QStringLiteral("Lbl_Disponibil"), g.available);
    frameStock(r.definition, session);
    return r;
}

} // namespace tarvix::reports
