/*
 * Turns a window's typed snapshot into a finished BuiltReport and binds each builder to its
 * printout code. A builder loads its definition, gives it a title, attaches the rows it needs and
 * writes the snapshot's text into named fields; the letterhead, where there is one, goes in last.
 * The helpers change the definition in place, so each builder works on the one held by its own
 * result. A missing field or an unreadable date leaves the builder as an exception, so no
 * half-filled report is returned.
 */
#include "BuiltInPrintouts.h"

#include "PrintoutProcedures.h"

#include "core/TypedDate.h"

#include <stdexcept>

namespace tarvix::reports {

namespace {

const QString kImport = QLatin1String(kImportDefinitions);
const QString kRelease = QLatin1String(kReleaseDefinitions);
const QString kHeaderSection = QStringLiteral("Header");

// Field "Antet": the firm's picture, or its six-line text block.
void writeLetterhead(ReportDefinition& report, const ReportSession& session)
{
    // Called only for its check: a report without this field fails here, before the letterhead is
    // applied.
    requiredField(report, kHeaderSection, QStringLiteral("Antet"));
    applyLetterhead(report, session, session.firmTextBlock());
}

// A request's frame: identification fields (when it has an identifier), then the letterhead
// after every other field.
void frameRequest(ReportDefinition& report, const QString& identifier, const ReportSession& session)
{
    // An empty identifier skips both "Rep_ID" and "USER", so a report framed that way need not
    // have these fields.
    if (!identifier.isEmpty())
        writeIdentification(report, identifier, session);
    writeLetterhead(report, session);
}

// The tax totals of the declaration the boxes name, one run for every sub-report that prints them.
std::shared_ptr<const db::ResultSet> declarationTaxRows(const ReportSession& session, const QString& number,
                                                        const QString& dateText, const QString& office)
{
    // The box holds the date as the user typed it, so it is parsed first; the message quotes the
    // typed text so that the user can find the box to correct.
    const QDate date = dateAsTyped(dateText);
    if (!date.isValid())
        throw std::invalid_argument(
            QStringLiteral("Data declaratiei \"%1\" nu este valida.").arg(dateText).toStdString());
    // Shared and const, so several sub-reports can read the one result without copying or changing
    // it.
    return std::make_shared<const db::ResultSet>(declarationTaxTotals(session.firmConnection, number, date, office));
}

} // namespace

// Leaves the data and the Excel sources empty; a builder that has rows adds them afterwards.
BuiltReport titledReport(ReportDefinition definition, const PrintoutTitle& title)
{
    BuiltReport r;
    r.definition = std::move(definition);
    r.caption = title.caption;
    r.exportBaseName = title.baseName;
    return r;
}

void writeIdentification(ReportDefinition& report, const QString& identifier, const ReportSession& session)
{
    // Both fields are required: a "Header" that has "Rep_ID" but no "USER" still fails the
    // printout.
    setRequiredFieldText(report, kHeaderSection, QStringLiteral("Rep_ID"), identifier);
    setRequiredFieldText(report, kHeaderSection, QStringLiteral("USER"), session.userLine());
}

void frameWithVendorLine(ReportDefinition& report, const ReportSession& session)
{
    writeLetterhead(report, session);
    setRequiredFieldText(report, QStringLiteral("Page Footer"), QStringLiteral("CopyRight"), session.vendorLine());
}

std::shared_ptr<const db::ResultSet> listRows(std::shared_ptr<const db::ResultSet> rows)
{
    // A null pointer becomes an empty result set, so callers need no null check. Otherwise the
    // same pointer comes back and the rows are not copied.
    return rows ? rows : std::make_shared<const db::ResultSet>();
}

void growWithSubreport(ReportDefinition& report, const QString& section, const QString& field)
{
    // The returned reference points into the report, so the flag changes the definition itself; a
    // field that does not exist throws instead of being ignored.
    requiredField(report, section, field).canGrow = true;
}

// The snapshot type of each code is deduced from its builder's first parameter, and the requesting
// window must put exactly that type in the payload. Both admission codes take the same
// AdmissionBoxes. Running this again replaces the entries with equal ones.
void registerPrintouts(BuiltInReports& builtIns)
{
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
    // The file is asked for on every call, so a builder with sub-reports goes through here once
    // for each definition it uses.
    return ReportFile::load(session.definitionPath(file)).report(report);
}

BuiltReport buildAdmissionRequest(const AdmissionBoxes& boxes, const ReportSession& session)
{
    BuiltReport r =
        titledReport(definitionOf(session, kImport, QStringLiteral("Cerere_Reg_Vamal")), admissionRequestTitle());
    // The goods are the main rows; a window that hands over no list gets a report with no goods
    // rows.
    r.data.main = rowsOf(listRows(boxes.goods));
    fillAdmissionRequest(r.definition, boxes);
    // No identifier is passed, so this request prints the letterhead but neither "Rep_ID" nor
    // "USER".
    frameRequest(r.definition, QString(), session);
    return r;
}

BuiltReport buildAdmissionAuthorization(const AdmissionBoxes& boxes, const ReportSession& session)
{
    // The customs office's heading takes the place of the firm's letterhead: no frame.
    BuiltReport r =
        titledReport(definitionOf(session, kImport, QStringLiteral("Aut_Reg_Vamal")), admissionAuthorizationTitle());
    r.data.main = rowsOf(listRows(boxes.goods));
    // Takes the same snapshot as the request but also reads its Antet and Nume_SefBV boxes, so a
    // window that prints both has to fill these too.
    fillAdmissionAuthorization(r.definition, boxes);
    return r;
}

BuiltReport buildImpRequest(const ImpRequestBoxes& boxes, const ReportSession& session)
{
    BuiltReport r = titledReport(definitionOf(session, kImport, QStringLiteral("Cerere_IMP")), impRequestTitle(boxes));
    // The firm's name comes from the session because the boxes do not carry it. This printout has
    // no main rows: its whole content is field text.
    fillImpRequest(r.definition, boxes, session.firm.name);
    frameRequest(r.definition, QStringLiteral("CERERE_IMP"), session);
    return r;
}

BuiltReport buildDveRequest(const DveRequestBoxes& boxes, const ReportSession& session)
{
    BuiltReport r =
        titledReport(definitionOf(session, kRelease, QStringLiteral("Cerere_Export")), dveRequestTitle(boxes));
    fillDveRequest(r.definition, boxes);
    frameRequest(r.definition, QStringLiteral("CERERE_DVE"), session);
    return r;
}

BuiltReport buildDvotLiquidation(const DvotLiquidationBoxes& boxes, const ReportSession& session)
{
    BuiltReport r = titledReport(definitionOf(session, kRelease, QStringLiteral("Cerere_lichidare_DVOT")),
                                 dvotLiquidationTitle(boxes));
    // Runs before any field is filled, so a bad declaration date or a failing procedure stops the
    // printout early.
    const auto taxes = declarationTaxRows(session, boxes.Txt_DVOT_Nr, boxes.Txt_DVOT_Data, boxes.Txt_Cod_Vama);
    // The sub-report is attached under this field's name as plain text, so the name is first
    // checked against the definition.
    requiredField(r.definition, QStringLiteral("Detail"), QStringLiteral("SubTaxare_1"));
    r.data.attach(QStringLiteral("SubTaxare_1"), definitionOf(session, kRelease, QStringLiteral("DEB_Taxare_Total1")),
                  rowsOf(taxes));
    fillDvotLiquidation(r.definition, boxes, session.firm.name);
    frameRequest(r.definition, QStringLiteral("CERERE_DVOT"), session);
    return r;
}

BuiltReport buildJustification(const JustificationBoxes& boxes, const ReportSession& session)
{
    BuiltReport r = titledReport(definitionOf(session, kRelease, QStringLiteral("Decont_Justificare_Quarnel")),
                                 justificationTitle(boxes));
    // One run of the procedure feeds both layouts of the totals.
    const auto taxes = rowsOf(declarationTaxRows(session, boxes.Txt_DVOT_Nr, boxes.Txt_DVOT_Data, boxes.Txt_Cod_Vama));
    // Both host fields are checked before either sub-report definition is loaded.
    for (const char* field : {"SubTaxare_1", "SubTaxare_2"})
        requiredField(r.definition, QStringLiteral("Detail"), QLatin1String(field));
    r.data.attach(QStringLiteral("SubTaxare_1"), definitionOf(session, kRelease, QStringLiteral("DEB_Taxare_Total1")),
                  taxes);
    r.data.attach(QStringLiteral("SubTaxare_2"), definitionOf(session, kRelease, QStringLiteral("DEB_Taxare_Total2")),
                  taxes);
    fillJustification(r.definition, boxes);
    // The printed identifier is "ARAD", not the code "DECONT_ARAD" under which the builder is
    // registered.
    frameRequest(r.definition, QStringLiteral("ARAD"), session);
    return r;
}

BuiltReport buildGuaranteeDvot(const GuaranteeSnapshot& g, const ReportSession& session)
{
    BuiltReport r = titledReport(definitionOf(session, kRelease, QStringLiteral("DEB_SG_DVOT")),
                                 {QStringLiteral("SG-DVOT"), QStringLiteral("SG-DVOT")});
    // Both lists are made non-null once here, because each pointer is used twice: for the printed
    // rows and for the Excel export.
    const auto declarations = listRows(g.declarations);
    const auto letters = listRows(g.letters);
    r.data.main = rowsOf(declarations);
    // The letters sit in a single "Header" field, which must be able to grow or it could not take
    // a list longer than its designed height.
    growWithSubreport(r.definition, kHeaderSection, QStringLiteral("SubReport"));
    r.data.attach(QStringLiteral("SubReport"), definitionOf(session, kRelease, QStringLiteral("DEB_SG")),
                  rowsOf(letters));
    // The order matters, one workbook being written for each entry: letters first, although the
    // declarations are the report's main rows.
    r.excelSources = {letters, declarations};
    writeIdentification(r.definition, QStringLiteral("SG - DVOT"), session);
    // The three sums arrive as text already formatted by the window and are printed unchanged;
    // nothing is recalculated from the lists.
    setRequiredFieldText(r.definition, kHeaderSection, QStringLiteral("Lbl_SumaSG"), g.totalLetters);
    setRequiredFieldText(r.definition, kHeaderSection, QStringLiteral("Lbl_Garantie"), g.stillNeeded);
    setRequiredFieldText(r.definition, kHeaderSection, QStringLiteral("Lbl_Disponibil"), g.available);
    frameWithVendorLine(r.definition, session);
    return r;
}

} // namespace tarvix::reports
